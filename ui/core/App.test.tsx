import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { App } from './App';
import { authStore } from './auth/authStore';
import { orgStore } from './orgs/orgStore';

type Route = () => Response;
const json = (body: unknown, status = 200) => new Response(JSON.stringify(body), { status });

function serve(routes: Record<string, Route>) {
  vi.stubGlobal(
    'fetch',
    vi.fn((url: string, init: RequestInit) => {
      const path = url.replace(/^.*?\/api\/v1/, '');
      const route = routes[`${init.method ?? 'GET'} ${path}`];
      return Promise.resolve(route ? route() : json({ error: 'no route' }, 404));
    }),
  );
}

afterEach(() => {
  act(() => {
    orgStore.getState().clearOrg();
    authStore.getState().logout();
  });
  vi.unstubAllGlobals();
});

const acme = { id: 'o1', name: 'Acme Logistics', slug: 'acme' };
const me = { id: 'u1', username: 'ana', display_name: 'Ana', email: 'ana@example.com' };

describe('App', () => {
  it('shows the sign-in screen when no session is stored', () => {
    render(<App />);
    expect(screen.getByRole('heading', { name: 'Welcome back' })).toBeInTheDocument();
    expect(
      screen.getByText('Encrypted connection to Velmora · Velmora BOS v1.0'),
    ).toBeInTheDocument();
  });

  it('restores the stored session, loads organisations and opens the workspace on "chats"', async () => {
    localStorage.setItem(
      'velmora_session_main',
      JSON.stringify({ token: 't', userId: 'u1', username: 'ana', deviceId: 'd' }),
    );
    localStorage.setItem('velmora_org_main', 'o2');
    serve({
      'GET /users/me': () => json(me),
      'GET /orgs': () => json([acme, { id: 'o2', name: 'Beta', slug: 'beta' }]),
      'GET /orgs/o2/members': () => json([]),
      'GET /orgs/o2/apps': () => json([]),
      'GET /app-usage': () => json([]),
    });
    render(<App />);
    expect(screen.getByText('Loading organizations...')).toBeInTheDocument();
    expect(await screen.findByRole('heading', { name: 'Welcome to Velmora' })).toBeInTheDocument();
    expect(orgStore.getState().activeOrg?.id).toBe('o2');
    expect(screen.getByRole('button', { name: 'Chats' })).toHaveAttribute('aria-current', 'page');

    // Control+K switches to search, even from a text box.
    await userEvent.keyboard('{Control>}k{/Control}');
    expect(localStorage.getItem('velmora_active_tab')).toBe('search');

    act(() => {
      window.dispatchEvent(
        new CustomEvent('velmora:navigate', {
          detail: { tab: 'mail', params: { threadId: 'th1' } },
        }),
      );
    });
    expect(screen.getByRole('button', { name: 'Mail' })).toHaveAttribute('aria-current', 'page');
    expect(window.__velmora_nav_params).toEqual({ threadId: 'th1' });
    act(() => {
      window.dispatchEvent(new CustomEvent('velmora:navigate', { detail: { tab: 'chats' } }));
    });
    expect(window.__velmora_nav_params).toEqual({ threadId: 'th1' });

    await userEvent.click(screen.getByRole('button', { name: 'Logout' }));
    expect(screen.getByRole('heading', { name: 'Welcome back' })).toBeInTheDocument();
    expect(localStorage.getItem('velmora_session_main')).toBeNull();
    expect(localStorage.getItem('velmora_org_main')).toBeNull();
  });

  it('shows the service text when sign-in is refused', async () => {
    serve({ 'POST /auth/login': () => json({ error: 'Incorrect username or password.' }, 400) });
    render(<App />);
    await userEvent.type(screen.getByLabelText('Email'), 'ana@example.com');
    await userEvent.type(screen.getByLabelText('Password'), 'wrong-password');
    await userEvent.click(screen.getByRole('button', { name: 'Sign In' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Incorrect username or password.');
  });
});
