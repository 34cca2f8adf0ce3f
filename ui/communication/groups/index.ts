// The group pieces other areas use. The invitation cards and the "New Group" dialog load on their
// own (see area.ts); open the dialog with `openNewGroupDialog`.
export { installGroupsArea } from './area';
export { AvatarPickerDialog } from './AvatarPickerDialog';
export { GroupInfoDialog } from './GroupInfoDialog';
export { MembersDialog } from './MembersDialog';
export {
  closeNewGroupDialog,
  newGroupDialogStore,
  openNewGroupDialog,
} from './newGroupDialogState';
