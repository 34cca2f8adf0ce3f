import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { ImageOr } from './ImageOr';

describe('image with a drawn fallback', () => {
  it('draws the fallback for a missing or failing address, and tries a new address afresh', () => {
    const fallback = <span>drawn</span>;
    const { container, rerender } = render(
      <ImageOr src="https://icons.example/broken.png" className="h-6" fallback={fallback} />,
    );
    const image = container.querySelector('img');
    expect(image).not.toBeNull();
    fireEvent.error(image as HTMLImageElement);
    expect(container.querySelector('img')).toBeNull();
    expect(screen.getByText('drawn')).toBeInTheDocument();

    rerender(<ImageOr src="https://icons.example/other.png" className="h-6" fallback={fallback} />);
    expect(container.querySelector('img')?.getAttribute('src')).toBe(
      'https://icons.example/other.png',
    );
    rerender(<ImageOr src={null} className="h-6" fallback={fallback} />);
    expect(screen.getByText('drawn')).toBeInTheDocument();
  });
});
