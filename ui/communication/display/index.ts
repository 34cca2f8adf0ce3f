export { AudioPlayer, type AudioPlayerProps } from './AudioPlayer';
export * from './emoji';
export { downloadExport, exportFileName, exportText } from './exportChat';
export { localCopy, openAttachment, saveAttachment } from './fileActions';
export { FileCard, type FileCardProps } from './FileCard';
export { formatDuration, formatSize } from './formatSize';
export { ImageGrid, type ImageGridProps } from './ImageGrid';
export { groupImageRuns, IMAGE_RUN_WINDOW_MS, type DisplayItem } from './imageRuns';
export { ImageTile, type ImageTileProps } from './ImageTile';
export { ImageViewer, type ImageViewerProps } from './ImageViewer';
export { LinkCard, type LinkCardProps } from './LinkCard';
export {
  linkLabel,
  splitLinks,
  videoEmbedUrl,
  videoIdOf,
  videoThumbnailUrl,
  type TextPiece,
} from './links';
export {
  MessageBody,
  SystemPill,
  type MessageBodyProps,
  type SystemPillProps,
} from './MessageBody';
export { SENDER_COLOURS, senderColour } from './senderColour';
export { TextWithLinks, type TextWithLinksProps } from './TextWithLinks';
export { VideoAttachment, type VideoAttachmentProps } from './VideoAttachment';
export { VideoCard, type VideoCardProps } from './VideoCard';
export { VideoDialog, type VideoDialogProps } from './VideoDialog';
export { viewerImages } from './viewerState';
