import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { api } from '../../core/api/client';
import { installTestBridge, type TestBridge } from '../../core/bridge/testBridge';
import { ImageViewer } from './ImageViewer';
import { fakeMedia } from './testMedia';
import { descriptor, fileMessage, testMessage } from './testMessages';
import { viewerImages } from './viewerState';

const images = [descriptor('p1'), descriptor('p2'), descriptor('p3')];
let media: ReturnType<typeof fakeMedia>;

beforeEach(() => {
  media = fakeMedia();
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

function open(start: string | null = 'p2', onClose = vi.fn()) {
  const view = render(<ImageViewer images={images} startAttachmentId={start} onClose={onClose} />);
  const dialog = screen.getByRole('dialog');
  const main = () => dialog.querySelector<HTMLImageElement>('img[style]');
  return { ...view, dialog, main, onClose };
}

const press = (key: string) => fireEvent.keyDown(window, { key });
const header = (dialog: HTMLElement) => within(dialog).getByText(/^\d+ \/ \d+$/).textContent;
const zoom = (dialog: HTMLElement) => within(dialog).getByText(/^\d+%$/).textContent;

describe('ImageViewer', () => {
  it('opens at the chosen image, fetched with the session’s credentials', async () => {
    const { dialog, main } = open('p2');
    expect(header(dialog)).toBe('2 / 3');
    expect(within(dialog).getByText('p2.png', { selector: 'p' })).toBeInTheDocument();
    expect(media.fetchImage).toHaveBeenCalledWith(api.getDownloadUrl('p2'));
    await waitFor(() => {
      expect(main()).toHaveAttribute('alt', 'p2.png');
    });
    expect(within(dialog).getAllByRole('button', { name: /^Show image/ })).toHaveLength(3);
  });

  it('opens at the first image when the chosen one is not among them', () => {
    const { dialog } = open('elsewhere');
    expect(header(dialog)).toBe('1 / 3');
  });

  it('steps with the arrow keys, stopping at either end', () => {
    const { dialog } = open('p2');
    press('ArrowRight');
    expect(header(dialog)).toBe('3 / 3');
    press('ArrowDown');
    expect(header(dialog)).toBe('3 / 3');
    press('ArrowLeft');
    press('ArrowUp');
    expect(header(dialog)).toBe('1 / 3');
    press('ArrowLeft');
    expect(header(dialog)).toBe('1 / 3');
  });

  it('zooms by quarters between 25 % and 500 %, turns, and resets with 0', async () => {
    const { dialog, main } = open('p1');
    await waitFor(() => {
      expect(main()).not.toBeNull();
    });
    press('+');
    press('=');
    expect(zoom(dialog)).toBe('150%');
    for (let step = 0; step < 20; step += 1) press('+');
    expect(zoom(dialog)).toBe('500%');
    for (let step = 0; step < 30; step += 1) press('-');
    expect(zoom(dialog)).toBe('25%');
    press('r');
    press('r');
    expect(main()?.style.transform).toContain('rotate(180deg)');
    expect(main()?.style.transform).toContain('scale(0.25)');
    press('0');
    expect(zoom(dialog)).toBe('100%');
    expect(main()?.style.transform).toContain('rotate(0deg)');
  });

  it('zooms with the wheel, finer without Ctrl, within 10 % and 800 %', () => {
    const { dialog } = open('p1');
    const stage = dialog.querySelector('img[style], [role="status"]')?.parentElement as HTMLElement;
    fireEvent.wheel(stage, { deltaY: -100 });
    expect(zoom(dialog)).toBe('110%');
    fireEvent.wheel(stage, { deltaY: -50, ctrlKey: true });
    expect(zoom(dialog)).toBe('165%');
    for (let step = 0; step < 10; step += 1) fireEvent.wheel(stage, { deltaY: -90, ctrlKey: true });
    expect(zoom(dialog)).toBe('800%');
    for (let step = 0; step < 10; step += 1) fireEvent.wheel(stage, { deltaY: 90, ctrlKey: true });
    expect(zoom(dialog)).toBe('10%');
  });

  it('starts the next image unzoomed and unturned, and lets go of the previous one', async () => {
    const { dialog, main } = open('p1');
    await waitFor(() => {
      expect(main()).not.toBeNull();
    });
    const firstUrl = main()?.getAttribute('src');
    press('+');
    press('r');
    press('ArrowRight');
    expect(zoom(dialog)).toBe('100%');
    await waitFor(() => {
      expect(main()?.getAttribute('alt')).toBe('p2.png');
    });
    expect(main()?.style.transform).toContain('rotate(0deg)');
    expect(media.revoked).toContain(firstUrl);
    expect(main()?.getAttribute('src')).not.toBe(firstUrl);
  });

  it('closes with Escape and with its close button', () => {
    const first = open();
    press('Escape');
    expect(first.onClose).toHaveBeenCalledTimes(1);
    first.unmount();
    const second = open();
    fireEvent.click(within(second.dialog).getByTitle('Close (Esc)'));
    expect(second.onClose).toHaveBeenCalledTimes(1);
  });

  it('keeps the spinner and logs when an image cannot be loaded', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    render(
      <ImageViewer images={[descriptor('broken-9')]} startAttachmentId={null} onClose={vi.fn()} />,
    );
    await waitFor(() => {
      expect(logged).toHaveBeenCalledWith('Failed to load image:', expect.any(Error));
    });
    expect(screen.getByRole('status', { name: 'Loading image' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /^Show image/ })).toBeNull();
  });

  it('saves the shown image to Downloads', async () => {
    const bridge: TestBridge = installTestBridge({
      answers: { get_local_file_path: '/cache/p3.png', save_file_as: '/home/me/Downloads/p3.png' },
    });
    try {
      const { dialog } = open('p3');
      fireEvent.click(within(dialog).getByTitle('Save to Downloads'));
      await waitFor(() => {
        expect(bridge.callsOf('save_file_as')[0]?.args).toEqual({
          sourcePath: '/cache/p3.png',
          defaultName: 'p3.png',
        });
      });
    } finally {
      bridge.uninstall();
    }
  });
});

describe('viewerImages', () => {
  it('lists the images of a conversation in order, and nothing else', () => {
    const messages = [
      fileMessage(descriptor('a', 'image/png')),
      testMessage(JSON.stringify(descriptor('text-shaped', 'image/png'))),
      fileMessage(descriptor('b', 'application/pdf')),
      testMessage(JSON.stringify(descriptor('sys', 'image/png')), { message_type: 'system' }),
      fileMessage(descriptor('c', 'image/webp')),
      testMessage('not json', { message_type: 'image' }),
    ];
    expect(viewerImages(messages).map((image) => image.attachment_id)).toEqual(['a', 'c']);
  });
});
