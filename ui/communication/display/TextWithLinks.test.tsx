import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { OPENER_OPEN_URL_COMMAND } from '../../core/bridge/commandTable';
import { installTestBridge, type TestBridge } from '../../core/bridge/testBridge';
import { TextWithLinks } from './TextWithLinks';

let bridge: TestBridge;

beforeEach(() => {
  bridge = installTestBridge();
});

afterEach(() => {
  bridge.uninstall();
  delete window.__VELMORA_CONFIG__;
});

const opened = () =>
  bridge.callsOf(OPENER_OPEN_URL_COMMAND).map((call) => (call.args as { url: string }).url);

const VIDEO = 'https://youtu.be/dQw4w9WgXcQ';

describe('TextWithLinks', () => {
  it('keeps the text as written and opens a link in the browser, never in the page', async () => {
    const { container } = render(
      <TextWithLinks
        text={'Hi <b>there</b>\nread https://example.com/a/very/long/path/to/a/page'}
      />,
    );
    const paragraph = container.querySelector('p');
    expect(paragraph?.textContent).toBe('Hi <b>there</b>\nread example.com/a/very/long/pat...');
    expect(container.querySelector('b')).toBeNull();
    const link = within(paragraph as HTMLElement).getByRole('link');
    expect(link).toHaveAttribute('title', 'https://example.com/a/very/long/path/to/a/page');
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    link.dispatchEvent(click);
    expect(click.defaultPrevented).toBe(true);
    await waitFor(() => {
      expect(opened()).toEqual(['https://example.com/a/very/long/path/to/a/page']);
    });
  });

  it('shows no link for a script address', () => {
    render(<TextWithLinks text="javascript:alert(document.cookie)" />);
    expect(screen.queryByRole('link')).toBeNull();
    expect(screen.getByText('javascript:alert(document.cookie)')).toBeInTheDocument();
  });

  it('gives the first three ordinary links a card, with host and full address', () => {
    const urls = [1, 2, 3, 4, 5].map((n) => `https://site${String(n)}.example.com/page`);
    const { container } = render(<TextWithLinks text={urls.join(' and ')} />);
    const paragraph = container.querySelector('p') as HTMLElement;
    expect(within(paragraph).getAllByRole('link')).toHaveLength(5);
    const cards = screen.getAllByRole('link').filter((link) => !paragraph.contains(link));
    expect(cards.map((card) => card.getAttribute('href'))).toEqual(urls.slice(0, 3));
    expect(cards[0]).toHaveTextContent('site1.example.com');
  });

  it('shows only the video card for a message that is just a video link', () => {
    const { container } = render(<TextWithLinks text={`  ${VIDEO}\n`} />);
    expect(container.querySelector('p')).toBeNull();
    expect(screen.getByText('Click to play in Velmora')).toBeInTheDocument();
    expect(screen.getByText('youtu.be/dQw4w9WgXcQ')).toBeInTheDocument();
    expect(container.querySelector('img')).toHaveAttribute(
      'src',
      'https://i.ytimg.com/vi/dQw4w9WgXcQ/mqdefault.jpg',
    );
  });

  it('takes video links out of the text, and shows several distinct videos as small cards', () => {
    const { container } = render(
      <TextWithLinks
        text={`Two clips: ${VIDEO} https://www.youtube.com/watch?v=9bZkp7q19f0 ${VIDEO}`}
      />,
    );
    expect(container.querySelector('p')?.textContent).toBe('Two clips:   ');
    const buttons = screen.getAllByRole('button');
    expect(buttons).toHaveLength(2);
    expect(screen.queryByText('Click to play in Velmora')).toBeNull();
  });

  it('plays a video in the app, from the configured player host, until it is closed', () => {
    window.__VELMORA_CONFIG__ = { videoPlayerHost: 'http://127.0.0.1:4100' };
    render(<TextWithLinks text={VIDEO} />);
    fireEvent.click(screen.getByRole('button'));
    const dialog = screen.getByRole('dialog', { name: 'YouTube Video' });
    expect(dialog.querySelector('iframe')).toHaveAttribute(
      'src',
      'http://127.0.0.1:4100/embed/dQw4w9WgXcQ?autoplay=1&rel=0',
    );
    fireEvent.click(within(dialog).getByTitle('Maximise'));
    expect(dialog).toHaveClass('w-[95vw]', 'h-[90vh]');
    fireEvent.click(within(dialog).getByTitle('Restore size'));
    expect(dialog).toHaveClass('w-[680px]');

    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();

    fireEvent.click(screen.getByRole('button'));
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole('dialog')).toBeNull();

    fireEvent.click(screen.getByRole('button'));
    fireEvent.click(screen.getByTitle('Close'));
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
