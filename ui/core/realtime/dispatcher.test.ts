import { describe, expect, it, vi } from 'vitest';
import { RealtimeDispatcher } from './dispatcher';

describe('realtime dispatcher', () => {
  it('brings the window forward before handing over calls and remote support requests', () => {
    const order: string[] = [];
    const dispatcher = new RealtimeDispatcher(() => order.push('front'));
    dispatcher.register('incoming_call', () => order.push('call'));
    dispatcher.register('remote_session_request', () => order.push('remote'));
    dispatcher.register('new_message', () => order.push('message'));

    dispatcher.dispatch({ type: 'incoming_call', payload: {} });
    dispatcher.dispatch({ type: 'remote_session_request', payload: {} });
    dispatcher.dispatch({ type: 'new_message', payload: {} });
    dispatcher.dispatch({ type: 'nobody_listens' });

    expect(order).toEqual(['front', 'call', 'front', 'remote', 'message']);
  });

  it('raises the helpdesk, reminder and fleet window events, from payload or the top level', () => {
    const dispatcher = new RealtimeDispatcher(() => undefined);
    const heard: [string, unknown][] = [];
    const listen = (name: string) => {
      const listener = (event: Event) => heard.push([name, (event as CustomEvent).detail]);
      window.addEventListener(name, listener);
      return () => {
        window.removeEventListener(name, listener);
      };
    };
    const stops = [
      listen('velmora:helpdesk'),
      listen('velmora:reminder'),
      listen('velmora:fleet-insurance'),
    ];

    dispatcher.dispatch({ type: 'helpdesk_event', payload: { ticket_id: 't1' } });
    dispatcher.dispatch({ type: 'reminder_fired', reminder_id: 'r1', title: 'Stand-up' });
    dispatcher.dispatch({
      type: 'fleet_insurance_updated',
      vehicle_id: 'v1',
      insurance_status: '',
    });
    stops.forEach((stop) => {
      stop();
    });

    expect(heard).toEqual([
      ['velmora:helpdesk', { ticket_id: 't1' }],
      ['velmora:reminder', { reminder_id: 'r1', title: 'Stand-up' }],
      ['velmora:fleet-insurance', { vehicle_id: 'v1', insurance_status: '' }],
    ]);
  });

  it('keeps going past a failing handler and stops calling a removed one', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const dispatcher = new RealtimeDispatcher(() => undefined);
    const later = vi.fn();
    dispatcher.register('org_notification', () => {
      throw new Error('bug');
    });
    const remove = dispatcher.register('org_notification', later);
    dispatcher.dispatch({ type: 'org_notification', payload: {} });
    remove();
    dispatcher.dispatch({ type: 'org_notification', payload: {} });
    expect(later).toHaveBeenCalledTimes(1);
  });
});
