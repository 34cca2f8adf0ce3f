import { act, render, screen } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { authStore } from '../../core/auth/authStore';
import { orgStore } from '../../core/orgs/orgStore';
import { ModuleFrame } from './ModuleFrame';
import { useNavParams } from './moduleContext';

const org = (id: string) => ({ id, name: `Org ${id}`, slug: id });

beforeEach(() => {
  authStore.setState({ userId: 'me' });
  orgStore.setState({
    activeOrg: org('o1'),
    orgMembers: [
      { user_id: 'me', role: 'admin' },
      { user_id: 'ana', role: 'member' },
    ],
  });
});
afterEach(() => {
  window.__velmora_nav_params = null;
  orgStore.setState({ activeOrg: null, orgMembers: [] });
});

describe('ModuleFrame', () => {
  it('hands the screen the organisation, members and user, or shows an empty state', () => {
    render(
      <ModuleFrame moduleName="Payroll">
        {({ org: active, members, userId, isAdmin }) => (
          <p>{`${active.name}/${String(members.length)}/${String(userId)}/${String(isAdmin)}`}</p>
        )}
      </ModuleFrame>,
    );
    expect(screen.getByText('Org o1/2/me/true')).toBeInTheDocument();

    act(() => {
      authStore.setState({ userId: 'ana' });
    });
    expect(screen.getByText('Org o1/2/ana/false')).toBeInTheDocument();

    act(() => {
      orgStore.setState({ activeOrg: null });
    });
    expect(screen.getByText('Choose or create an organization to use Payroll.')).toBeVisible();
  });
});

describe('useNavParams', () => {
  function Reader({ onParams }: { onParams: (params: Record<string, unknown>) => void }) {
    useNavParams(onParams);
    return null;
  }

  it('takes parameters parked before mount once, even under strict effects', () => {
    window.__velmora_nav_params = { ticketId: 't1', action: 'confirm_resolution' };
    const handler = vi.fn();
    const first = render(
      <StrictMode>
        <Reader onParams={handler} />
      </StrictMode>,
    );
    expect(handler.mock.calls).toEqual([[{ ticketId: 't1', action: 'confirm_resolution' }]]);
    expect(window.__velmora_nav_params).toBeNull();
    first.unmount();

    render(<Reader onParams={handler} />);
    expect(handler).toHaveBeenCalledTimes(1);
  });

  it('takes new parameters when the organisation changes, and waits while there is none', () => {
    orgStore.setState({ activeOrg: null });
    window.__velmora_nav_params = { ticketId: 't2' };
    const handler = vi.fn();
    render(<Reader onParams={handler} />);
    expect(handler).not.toHaveBeenCalled();
    expect(window.__velmora_nav_params).toEqual({ ticketId: 't2' });

    act(() => {
      orgStore.setState({ activeOrg: org('o2') });
    });
    expect(handler).toHaveBeenLastCalledWith({ ticketId: 't2' });

    window.__velmora_nav_params = { ticketId: 't3' };
    act(() => {
      orgStore.setState({ activeOrg: org('o3') });
    });
    expect(handler.mock.calls).toEqual([[{ ticketId: 't2' }], [{ ticketId: 't3' }]]);
  });
});
