// What other areas use of location sharing: the share dialog and the card of a shared position.
export { isValidPosition, type Coordinates, type SharedLocation } from './coordinates';
export { LocationCard, type LocationCardProps } from './LocationCard';
export { ShareLocationDialog, type ShareLocationDialogProps } from './ShareLocationDialog';
