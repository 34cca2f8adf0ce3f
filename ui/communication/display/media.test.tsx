import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { api } from '../../core/api/client';
import { AudioPlayer } from './AudioPlayer';
import { ImageGrid } from './ImageGrid';
import { ImageTile } from './ImageTile';
import { fakeMedia } from './testMedia';
import { descriptor } from './testMessages';

let media: ReturnType<typeof fakeMedia>;

beforeEach(() => {
  media = fakeMedia();
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

describe('ImageTile', () => {
  it('loads the image with the session’s credentials, opens the viewer, and lets go on unmount', async () => {
    const onOpenImage = vi.fn();
    const { unmount } = render(
      <ImageTile
        attachment={descriptor('img1', 'image/png', 'cat.png')}
        onOpenImage={onOpenImage}
      />,
    );
    expect(screen.getByRole('status', { name: 'Loading image' })).toHaveClass('animate-pulse');
    expect(media.fetchImage).toHaveBeenCalledWith(api.getDownloadUrl('img1'));
    const image = await screen.findByRole('img', { name: 'cat.png' });
    expect(image).toHaveAttribute('src', 'blob:test/1');

    fireEvent.click(screen.getByRole('button', { name: 'cat.png' }));
    expect(onOpenImage).toHaveBeenCalledWith('img1');

    unmount();
    expect(media.revoked).toEqual(['blob:test/1']);
  });

  it('says so when the image cannot be loaded', async () => {
    render(<ImageTile attachment={descriptor('broken-1')} onOpenImage={vi.fn()} />);
    expect(await screen.findByText('Failed to load')).toBeInTheDocument();
    expect(screen.queryByRole('img')).toBeNull();
  });
});

describe('ImageGrid', () => {
  const images = (count: number) =>
    Array.from({ length: count }, (_, index) => descriptor(`g${String(index + 1)}`));
  const cells = () => screen.getAllByRole('button');

  it.each([
    [1, ['g1'], null],
    [2, ['g1', 'g2'], null],
    [3, ['g1', 'g2', 'g3'], null],
    [4, ['g1', 'g2', 'g3', 'g4'], null],
    [7, ['g1', 'g2', 'g3', 'g4'], '+3'],
  ])('lays out %d images as the first four at most', (count, shown, more) => {
    render(<ImageGrid images={images(count)} onOpenImage={vi.fn()} />);
    expect(cells().map((cell) => cell.getAttribute('aria-label'))).toEqual(
      shown.map((id) => `${id}.png`),
    );
    if (more === null) expect(screen.queryByText(/^\+/)).toBeNull();
    else expect(cells()[3]).toHaveTextContent(more);
  });

  it('gives the first of three images the whole left column', () => {
    render(<ImageGrid images={images(3)} onOpenImage={vi.fn()} />);
    expect(cells()[0]).toHaveClass('row-span-2');
    expect(cells()[1]).not.toHaveClass('row-span-2');
  });

  it('opens the viewer at the image clicked', () => {
    const onOpenImage = vi.fn();
    render(<ImageGrid images={images(5)} onOpenImage={onOpenImage} />);
    fireEvent.click(screen.getByRole('button', { name: 'g4.png' }));
    expect(onOpenImage).toHaveBeenCalledWith('g4');
  });
});

describe('AudioPlayer', () => {
  const setDuration = (audio: HTMLAudioElement, duration: number) => {
    Object.defineProperty(audio, 'duration', { configurable: true, value: duration });
    fireEvent(audio, new Event('durationchange'));
  };

  it('shows 0:00 until the length is known, then seeks where the bar is clicked', async () => {
    const { container } = render(<AudioPlayer attachment={descriptor('a1', 'audio/webm')} />);
    await waitFor(() => {
      expect(container.querySelector('audio')).toHaveAttribute('src', 'blob:test/1');
    });
    const audio = container.querySelector('audio') as HTMLAudioElement;
    const times = () =>
      [...container.querySelectorAll('.tabular-nums span')].map((s) => s.textContent);
    expect(times()).toEqual(['0:00', '0:00']);

    setDuration(audio, Number.POSITIVE_INFINITY);
    expect(times()).toEqual(['0:00', '0:00']);

    setDuration(audio, 100);
    expect(times()).toEqual(['0:00', '1:40']);

    const bar = screen.getByRole('slider', { name: 'Seek' });
    bar.getBoundingClientRect = () => ({ left: 10, width: 200 }) as DOMRect;
    fireEvent.click(bar, { clientX: 160 });
    expect(audio.currentTime).toBe(75);
    expect(times()).toEqual(['1:15', '1:40']);
  });

  it('plays and pauses the sound', async () => {
    const play = vi.spyOn(HTMLMediaElement.prototype, 'play').mockResolvedValue(undefined);
    const pause = vi.spyOn(HTMLMediaElement.prototype, 'pause').mockImplementation(() => undefined);
    const { container } = render(<AudioPlayer attachment={descriptor('a1', 'audio/ogg')} />);
    const button = screen.getByTitle('Play');
    await waitFor(() => {
      expect(button).toBeEnabled();
    });
    fireEvent.click(button);
    expect(play).toHaveBeenCalledTimes(1);
    fireEvent(container.querySelector('audio') as HTMLAudioElement, new Event('play'));
    Object.defineProperty(container.querySelector('audio'), 'paused', { value: false });
    fireEvent.click(screen.getByTitle('Pause'));
    expect(pause).toHaveBeenCalledTimes(1);
  });
});
