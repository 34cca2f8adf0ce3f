import type { Category } from '../types';

const chip = (on: boolean) =>
  `rounded-full border px-3 py-1 text-xs ${on ? 'bg-primary text-primary-foreground' : 'hover:bg-muted'}`;

/** "All" and one chip a category; the chosen one is filled (an empty id means all). */
export function CategoryChips({
  categories,
  value,
  onChange,
}: {
  categories: readonly Category[];
  value: string;
  onChange: (categoryId: string) => void;
}) {
  return (
    <div className="flex flex-wrap gap-1.5">
      <button
        type="button"
        className={chip(value === '')}
        onClick={() => {
          onChange('');
        }}
      >
        All
      </button>
      {categories.map((category) => (
        <button
          key={category.id}
          type="button"
          className={chip(value === category.id)}
          onClick={() => {
            onChange(category.id);
          }}
        >
          {category.name}
        </button>
      ))}
    </div>
  );
}
