export { AttachMenu } from './AttachMenu';
export { Composer, type ComposerHandle, type ComposerProps } from './Composer';
export {
  DirectMessageDialog,
  SENT_NOTICE_MS,
  type DirectMessageDialogProps,
} from './DirectMessageDialog';
export { EmojiButton } from './EmojiButton';
export { FileChips } from './FileChips';
export { useFileQueue, type ComposerFile, type FileQueue } from './fileQueue';
export { replyPreview } from './replyPreview';
