import { cellClass, primaryButton, secondaryButton } from '../shared/formStyles';

export const buttonClass = {
  primary: primaryButton,
  secondary: secondaryButton,
  link: 'inline-flex items-center gap-1 text-sm text-muted-foreground hover:text-foreground',
};

export const cell = cellClass;
