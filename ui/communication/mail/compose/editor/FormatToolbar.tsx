import type { Editor } from '@tiptap/react';
import {
  AlignCenter,
  AlignLeft,
  Bold,
  Italic,
  Link2,
  List,
  ListOrdered,
  Minus,
  Palette,
  Quote,
  RemoveFormatting,
  Strikethrough,
  Underline,
  type LucideIcon,
} from 'lucide-react';
import { useState } from 'react';
import { ColourPopover, LinkPopover } from './ToolbarPopovers';
import { useFormatState, type BlockKind, type FormatState } from './useMailEditor';

interface ToolButtonProps {
  icon: LucideIcon;
  label: string;
  active?: boolean;
  disabled?: boolean;
  onClick: () => void;
  /** A colour bar under the icon (the text colour at the caret). */
  swatch?: string | null;
}

function ToolButton({ icon: Icon, label, active, disabled, onClick, swatch }: ToolButtonProps) {
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      aria-pressed={active}
      disabled={disabled}
      // Keep the editor's selection: the press must not move focus out of it.
      onMouseDown={(event) => {
        event.preventDefault();
      }}
      onClick={onClick}
      className={`relative flex h-8 w-8 items-center justify-center rounded-md transition-colors disabled:opacity-40 ${
        active === true
          ? 'bg-primary/15 text-primary'
          : 'text-muted-foreground hover:bg-accent hover:text-accent-foreground'
      }`}
    >
      <Icon aria-hidden="true" className="h-4 w-4" />
      {swatch !== undefined && (
        <span
          aria-hidden="true"
          className="absolute bottom-1 left-2 right-2 h-0.5 rounded-full"
          style={{ backgroundColor: swatch ?? 'currentColor' }}
        />
      )}
    </button>
  );
}

const Divider = () => <span aria-hidden="true" className="mx-1 h-5 w-px bg-border" />;

const BLOCKS: { value: string; label: string }[] = [
  { value: 'paragraph', label: 'Normal' },
  { value: '1', label: 'Heading 1' },
  { value: '2', label: 'Heading 2' },
  { value: '3', label: 'Heading 3' },
];

function setBlock(editor: Editor, value: string) {
  const chain = editor.chain().focus();
  if (value === 'paragraph') chain.setParagraph().run();
  else chain.setHeading({ level: Number(value) as 1 | 2 | 3 }).run();
}

const blockValue = (block: BlockKind): string =>
  block === 'paragraph' ? 'paragraph' : String(block);

const NOTHING_ACTIVE: FormatState = {
  bold: false,
  italic: false,
  underline: false,
  strike: false,
  block: 'paragraph',
  bulletList: false,
  orderedList: false,
  alignCenter: false,
  alignLeft: true,
  link: false,
  blockquote: false,
  color: null,
};

/** The formatting bar over the mail body; each button lights up while its style is active. */
export function FormatToolbar({
  editor,
  disabled = false,
}: {
  editor: Editor | null;
  disabled?: boolean;
}) {
  const state = useFormatState(editor) ?? NOTHING_ACTIVE;
  const [open, setOpen] = useState<'link' | 'colour' | null>(null);
  const off = disabled || editor === null;
  const run = (action: (editor: Editor) => void) => () => {
    if (editor !== null) action(editor);
  };

  return (
    <div
      role="toolbar"
      aria-label="Formatting"
      className="flex flex-wrap items-center gap-0.5 border-b px-2 py-1"
    >
      <ToolButton
        icon={Bold}
        label="Bold (Ctrl+B)"
        active={state.bold}
        disabled={off}
        onClick={run((e) => e.chain().focus().toggleBold().run())}
      />
      <ToolButton
        icon={Italic}
        label="Italic (Ctrl+I)"
        active={state.italic}
        disabled={off}
        onClick={run((e) => e.chain().focus().toggleItalic().run())}
      />
      <ToolButton
        icon={Underline}
        label="Underline (Ctrl+U)"
        active={state.underline}
        disabled={off}
        onClick={run((e) => e.chain().focus().toggleUnderline().run())}
      />
      <ToolButton
        icon={Strikethrough}
        label="Strikethrough"
        active={state.strike}
        disabled={off}
        onClick={run((e) => e.chain().focus().toggleStrike().run())}
      />
      <Divider />
      <select
        aria-label="Text style"
        value={blockValue(state.block)}
        disabled={off}
        onChange={(event) => {
          if (editor !== null) setBlock(editor, event.target.value);
        }}
        className="h-8 rounded-md border-0 bg-transparent px-1 text-xs text-foreground hover:bg-accent focus:outline-none focus:ring-2 focus:ring-ring"
      >
        {BLOCKS.map((block) => (
          <option key={block.value} value={block.value}>
            {block.label}
          </option>
        ))}
      </select>
      <Divider />
      <ToolButton
        icon={List}
        label="Bullet list"
        active={state.bulletList}
        disabled={off}
        onClick={run((e) => e.chain().focus().toggleBulletList().run())}
      />
      <ToolButton
        icon={ListOrdered}
        label="Numbered list"
        active={state.orderedList}
        disabled={off}
        onClick={run((e) => e.chain().focus().toggleOrderedList().run())}
      />
      <ToolButton
        icon={AlignLeft}
        label="Align left"
        active={state.alignLeft}
        disabled={off}
        onClick={run((e) => e.chain().focus().setTextAlign('left').run())}
      />
      <ToolButton
        icon={AlignCenter}
        label="Align center"
        active={state.alignCenter}
        disabled={off}
        onClick={run((e) => e.chain().focus().setTextAlign('center').run())}
      />
      <Divider />
      <span className="relative">
        <ToolButton
          icon={Link2}
          label="Insert link"
          active={state.link}
          disabled={off}
          onClick={() => {
            setOpen(open === 'link' ? null : 'link');
          }}
        />
        {open === 'link' && editor !== null && (
          <LinkPopover
            current={
              state.link ? ((editor.getAttributes('link') as { href?: string }).href ?? null) : null
            }
            onClose={() => {
              setOpen(null);
              editor.commands.focus();
            }}
            onRemove={() => {
              editor.chain().focus().extendMarkRange('link').unsetLink().run();
              setOpen(null);
            }}
            onApply={(href) => {
              const chain = editor.chain().focus().extendMarkRange('link');
              if (editor.state.selection.empty && !state.link) {
                chain
                  .insertContent({
                    type: 'text',
                    text: href,
                    marks: [{ type: 'link', attrs: { href } }],
                  })
                  .run();
              } else chain.setLink({ href }).run();
              setOpen(null);
            }}
          />
        )}
      </span>
      <ToolButton
        icon={Quote}
        label="Blockquote"
        active={state.blockquote}
        disabled={off}
        onClick={run((e) => e.chain().focus().toggleBlockquote().run())}
      />
      <ToolButton
        icon={Minus}
        label="Horizontal rule"
        disabled={off}
        onClick={run((e) => e.chain().focus().setHorizontalRule().run())}
      />
      <span className="relative">
        <ToolButton
          icon={Palette}
          label="Text color"
          active={state.color !== null}
          swatch={state.color}
          disabled={off}
          onClick={() => {
            setOpen(open === 'colour' ? null : 'colour');
          }}
        />
        {open === 'colour' && editor !== null && (
          <ColourPopover
            current={state.color}
            onClose={() => {
              setOpen(null);
            }}
            onPick={(colour) => {
              const chain = editor.chain().focus();
              if (colour === null) chain.unsetColor().run();
              else chain.setColor(colour).run();
              setOpen(null);
            }}
          />
        )}
      </span>
      <ToolButton
        icon={RemoveFormatting}
        label="Clear formatting"
        disabled={off}
        onClick={run((e) => e.chain().focus().unsetAllMarks().clearNodes().unsetTextAlign().run())}
      />
    </div>
  );
}
