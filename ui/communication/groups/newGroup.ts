/** The name a new group is created with: the typed one, or "Group (n)" counting the user. */
export function newGroupName(typed: string, chosenCount: number): string {
  const name = typed.trim();
  return name === '' ? `Group (${String(chosenCount + 1)})` : name;
}

/** The create button's text. */
export function createButtonText(chosenCount: number, creating: boolean): string {
  if (creating) return 'Creating...';
  if (chosenCount === 0) return 'Add members to create group';
  return `Create Group (${String(chosenCount)} ${chosenCount === 1 ? 'member' : 'members'} + you)`;
}
