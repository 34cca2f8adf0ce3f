/** The colours a contact group can take; new groups get the first. */
export const GROUP_COLORS = [
  '#4CAF50',
  '#2196F3',
  '#9C27B0',
  '#F44336',
  '#FF9800',
  '#FFEB3B',
  '#E91E63',
  '#607D8B',
] as const;
