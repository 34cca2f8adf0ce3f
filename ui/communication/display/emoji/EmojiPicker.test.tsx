import { fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { EMOJI_CATEGORIES } from './categories';
import { EmojiPicker } from './EmojiPicker';
import { loadEmojiCatalogue, searchEmojis } from './loadCatalogue';

async function openPicker(props: Partial<Parameters<typeof EmojiPicker>[0]> = {}) {
  const onSelect = vi.fn();
  const onClose = vi.fn();
  render(
    <div>
      <button type="button">outside</button>
      <EmojiPicker onSelect={onSelect} onClose={onClose} {...props} />
    </div>,
  );
  await screen.findByRole('button', { name: 'grinning face' });
  const grid = () => within(screen.getByRole('dialog', { name: 'Emoji picker' }));
  const emojis = () =>
    grid()
      .getAllByRole('button')
      .filter((button) => !button.hasAttribute('role'));
  return { onSelect, onClose, emojis };
}

describe('emoji catalogue', () => {
  it('holds each category’s share of the data set, in the data set’s order', async () => {
    const catalogue = await loadEmojiCatalogue();
    expect(EMOJI_CATEGORIES.map(({ name, id }) => [name, catalogue[id].length])).toEqual([
      ['Smileys', 107],
      ['Gestures', 59],
      ['People', 60],
      ['Nature', 60],
      ['Food', 100],
      ['Travel', 70],
      ['Objects', 70],
      ['Symbols', 70],
    ]);
    expect(catalogue.smileys.slice(0, 3).map((entry) => entry.emoji)).toEqual(['😀', '😃', '😄']);
    expect(catalogue.gestures[0]?.label).toBe('waving hand');
    expect(catalogue.people[0]?.label).toBe('baby');
    const all = Object.values(catalogue).flat();
    expect(new Set(all.map((entry) => entry.emoji)).size).toBe(all.length);
  });

  it('finds emojis by name or keyword across categories', async () => {
    const catalogue = await loadEmojiCatalogue();
    expect(searchEmojis(catalogue, 'PIZZA').map((entry) => entry.emoji)).toContain('🍕');
    expect(searchEmojis(catalogue, 'thumbs up').map((entry) => entry.label)).toContain('thumbs up');
    const hearts = searchEmojis(catalogue, 'heart');
    expect(hearts.length).toBeGreaterThan(5);
    expect(
      hearts.every((entry) => `${entry.label} ${entry.tags.join(' ')}`.includes('heart')),
    ).toBe(true);
    expect(searchEmojis(catalogue, '   ')).toEqual([]);
  });
});

describe('EmojiPicker', () => {
  it('shows a category at a time in eight columns, chosen by its tab', async () => {
    const { emojis } = await openPicker();
    expect(screen.getAllByRole('tab')).toHaveLength(8);
    expect(emojis()).toHaveLength(107);
    expect(emojis()[0]?.parentElement).toHaveClass('grid-cols-8');
    fireEvent.click(screen.getByRole('tab', { name: 'Food' }));
    expect(screen.getByRole('tab', { name: 'Food' })).toHaveAttribute('aria-selected', 'true');
    expect(emojis()).toHaveLength(100);
    expect(emojis()[0]).toHaveTextContent('🍇');
  });

  it('searches all categories while there is text, and goes back to the category without', async () => {
    const { emojis } = await openPicker();
    const search = screen.getByPlaceholderText('Search emojis...');
    fireEvent.change(search, { target: { value: 'cat' } });
    const found = emojis().map((button) => button.getAttribute('aria-label'));
    expect(found).toEqual(expect.arrayContaining(['cat face', 'cat', 'black cat']));
    expect(found).not.toContain('woozy face');
    fireEvent.change(search, { target: { value: 'zzzz' } });
    expect(screen.getByText('No emojis found')).toBeInTheDocument();
    fireEvent.change(search, { target: { value: '' } });
    expect(emojis()).toHaveLength(107);
  });

  it('hands over the chosen emoji, and closes on a press outside or Escape', async () => {
    const anchor = { current: document.createElement('button') };
    document.body.appendChild(anchor.current);
    const { onSelect, onClose } = await openPicker({ anchorRef: anchor });
    fireEvent.click(screen.getByRole('button', { name: 'grinning face' }));
    expect(onSelect).toHaveBeenCalledWith('😀');
    fireEvent.mouseDown(screen.getByPlaceholderText('Search emojis...'));
    fireEvent.mouseDown(anchor.current);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(screen.getByRole('button', { name: 'outside' }));
    expect(onClose).toHaveBeenCalledTimes(1);
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(2);
    anchor.current.remove();
  });
});
