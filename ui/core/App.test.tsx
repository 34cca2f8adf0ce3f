import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { App } from './App';

describe('App', () => {
  it('shows the signed-out screen with the logo and the theme choices', () => {
    render(<App />);
    expect(screen.getByRole('heading', { name: 'Velmora' })).toBeInTheDocument();
    expect(document.querySelector('img')?.getAttribute('src')).toMatch(/velmora-logo.*\.svg/);
    for (const title of ['Light', 'Dark', 'System']) {
      expect(screen.getByRole('button', { name: title })).toBeInTheDocument();
    }
  });
});
