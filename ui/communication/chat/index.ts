// The chat pieces other areas use.
export { chatActions } from './actions';
export { chatApi } from './chatApi';
export { chatStore, type ChatState } from './chatStore';
export { readWireMessage } from './codec';
export { conversationTitle, partnerOf } from './titles';
export type { ChatMessage, ChatUser, Conversation, ConversationMember } from './types';
export { ConversationView } from './view/ConversationView';
export { fileProblem, MAX_ATTACHMENT_BYTES, uploadWithProgress } from './upload';
