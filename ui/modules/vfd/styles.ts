export const buttonClass = {
  primary:
    'inline-flex items-center gap-1 rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground disabled:opacity-50',
  secondary:
    'inline-flex items-center gap-1 rounded-md border px-3 py-1.5 text-sm hover:bg-muted disabled:opacity-50',
  link: 'inline-flex items-center gap-1 text-sm text-muted-foreground hover:text-foreground',
};

export const cell = 'px-3 py-2 text-left';
