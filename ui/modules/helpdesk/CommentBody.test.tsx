import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { CommentBody } from './Comments';

const opened = vi.hoisted(() => vi.fn(() => Promise.resolve(true)));
vi.mock('../../core/apps/openExternal', () => ({ openWebAddress: opened }));

describe('CommentBody', () => {
  it('shows a hostile body as inert text and opens its links outside the app', () => {
    const ran = vi.fn();
    (window as unknown as { ran: () => void }).ran = ran;
    const { container } = render(
      <CommentBody
        html={
          '<p>See <a href="https://help.example/kb" onclick="ran()">the guide</a></p>' +
          '<img src="x" onerror="ran()"><script>ran()</script>'
        }
      />,
    );
    expect(container.querySelector('script, img, [onclick], [onerror]')).toBeNull();
    fireEvent.click(screen.getByText('the guide'));
    expect(opened).toHaveBeenCalledWith('https://help.example/kb');
    expect(ran).not.toHaveBeenCalled();
  });
});
