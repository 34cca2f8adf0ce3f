import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { OPENER_OPEN_URL_COMMAND } from '../../core/bridge/commandTable';
import { installTestBridge, type TestBridge } from '../../core/bridge/testBridge';
import type { ChatMessage } from '../chat/types';
import { MessageBody, SystemPill } from './MessageBody';
import { fakeMedia } from './testMedia';
import { descriptor, fileMessage, testMessage } from './testMessages';

let bridge: TestBridge;

beforeEach(() => {
  fakeMedia();
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  bridge = installTestBridge();
});

afterEach(() => {
  bridge.uninstall();
});

const location = JSON.stringify({ lat: 52.520008, lng: 13.404954, label: 'Alexanderplatz' });

describe('MessageBody', () => {
  it.each<[string, ChatMessage, () => void]>([
    [
      'plain text',
      testMessage('Good <i>morning</i>'),
      () => {
        expect(screen.getByText('Good <i>morning</i>')).toBeInTheDocument();
      },
    ],
    [
      'a shared position',
      testMessage(location),
      () => {
        expect(screen.getByText('Alexanderplatz')).toBeInTheDocument();
        expect(screen.getByText('52.520008, 13.404954')).toBeInTheDocument();
        expect(screen.getByTitle('Map of Alexanderplatz')).toHaveAttribute(
          'src',
          'https://maps.google.com/maps?q=52.520008,13.404954&z=15&output=embed',
        );
      },
    ],
    [
      'a position without a name, as text',
      testMessage('{"lat":1,"lng":2}'),
      () => {
        expect(screen.getByText('{"lat":1,"lng":2}')).toBeInTheDocument();
      },
    ],
    [
      'an image',
      fileMessage(descriptor('img1', 'image/jpeg', 'beach.jpg')),
      () => {
        expect(screen.getByRole('button', { name: 'beach.jpg' })).toBeInTheDocument();
        expect(screen.queryByText('Open file')).toBeNull();
      },
    ],
    [
      'a sound file, with its player',
      fileMessage(descriptor('a1', 'audio/ogg', 'memo.ogg')),
      () => {
        expect(screen.getByTitle('Play')).toBeInTheDocument();
        expect(screen.getByText('memo.ogg')).toBeInTheDocument();
      },
    ],
    [
      'a video file, with its player',
      fileMessage(descriptor('v1', 'video/mp4', 'clip.mp4')),
      () => {
        expect(screen.getByText('clip.mp4')).toBeInTheDocument();
        expect(screen.getByRole('button', { name: /Save to Downloads/ })).toBeInTheDocument();
      },
    ],
    [
      'another file',
      fileMessage(descriptor('d1', 'application/pdf', 'Plan.pdf', 1536)),
      () => {
        expect(screen.getByText('Plan.pdf')).toHaveAttribute('title', 'Plan.pdf');
        expect(screen.getByText('1.5 KB')).toBeInTheDocument();
        expect(document.querySelector('.lucide-file-text')).not.toBeNull();
      },
    ],
    [
      'a file message whose body is not a file, as text',
      testMessage('see https://example.com', { message_type: 'file' }),
      () => {
        expect(screen.getAllByRole('link')[0]).toHaveTextContent('example.com');
      },
    ],
  ])('draws %s', async (_, message, check) => {
    render(<MessageBody message={message} onOpenImage={vi.fn()} />);
    check();
    await waitFor(() => {
      expect(screen.queryByRole('status')).toBeNull();
    });
  });

  it('plays a video file from its authorised copy, within 320 × 240', async () => {
    const { container } = render(
      <MessageBody message={fileMessage(descriptor('v1', 'video/mp4'))} onOpenImage={vi.fn()} />,
    );
    await waitFor(() => {
      expect(container.querySelector('video')).not.toBeNull();
    });
    const video = container.querySelector('video');
    expect(video).toHaveAttribute('src', 'blob:test/1');
    expect(video).toHaveAttribute('preload', 'metadata');
    expect(video).toHaveClass('max-w-[320px]', 'max-h-[240px]');
    expect(video?.controls).toBe(true);
  });

  it('opens a shared position in the map view, and the map service through the host', async () => {
    render(<MessageBody message={testMessage(location)} onOpenImage={vi.fn()} />);
    fireEvent.click(screen.getByRole('button', { name: /Alexanderplatz/ }));
    fireEvent.click(within(screen.getByRole('dialog')).getByRole('link', { name: 'Google Maps' }));
    await waitFor(() => {
      expect(bridge.callsOf(OPENER_OPEN_URL_COMMAND)[0]?.args).toEqual({
        url: 'https://maps.google.com/?q=52.520008,13.404954',
      });
    });
  });
});

describe('SystemPill', () => {
  const now = new Date(2026, 2, 10, 12, 0, 0);
  it.each([
    [new Date(2026, 2, 10, 11, 59, 40), 'just now'],
    [new Date(2026, 2, 10, 11, 55, 0), '5m'],
    [new Date(2026, 2, 10, 9, 30, 0), '2h'],
    [new Date(2026, 2, 9, 8, 0, 0), 'Yesterday'],
    [
      new Date(2026, 1, 20, 8, 0, 0),
      new Date(2026, 1, 20).toLocaleDateString(undefined, { month: 'short', day: 'numeric' }),
    ],
  ])('shows the text and when it happened (%s → %s)', (when, text) => {
    render(<SystemPill text="Amina joined" createdAt={when.toISOString()} now={now} />);
    expect(screen.getByText('Amina joined')).toBeInTheDocument();
    expect(screen.getByText(text)).toBeInTheDocument();
  });
});
