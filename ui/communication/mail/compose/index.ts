// The mail composers other parts of the Mail screen open.
export { NewMessageWindow } from './NewMessageWindow';
export type { NewMessageWindowProps } from './NewMessageWindow';
export { ReplyComposer } from './ReplyComposer';
export type { ReplyComposerProps, ReplyMode } from './ReplyComposer';
