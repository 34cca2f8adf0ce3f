import { describe, expect, it } from 'vitest';
import { groupImageRuns, type DisplayItem } from './imageRuns';
import { descriptor, fileMessage, testMessage } from './testMessages';

const image = (id: string, at: number, sender = 'u1') =>
  fileMessage(descriptor(id), { id, at, sender_id: sender });

/** Each item as the ids it holds. */
const shape = (items: DisplayItem[]) =>
  items.map((item) =>
    item.kind === 'images' ? item.messages.map((message) => message.id) : item.message.id,
  );

describe('groupImageRuns', () => {
  it('joins images sent within three seconds of the first, and starts anew after', () => {
    const items = groupImageRuns([
      image('i1', 0),
      image('i2', 1000),
      image('i3', 2000),
      image('i4', 4000),
    ]);
    expect(shape(items)).toEqual([['i1', 'i2', 'i3'], 'i4']);
    expect(items[0]).toMatchObject({ kind: 'images', key: 'i1' });
    expect(items[0]?.kind === 'images' && items[0].images.map((d) => d.attachment_id)).toEqual([
      'i1',
      'i2',
      'i3',
    ]);
    expect(items[1]).toMatchObject({ kind: 'message', key: 'i4' });
  });

  it('measures from the run’s first image, in either direction', () => {
    expect(shape(groupImageRuns([image('i1', 3000), image('i2', 0), image('i3', 6000)]))).toEqual([
      ['i1', 'i2', 'i3'],
    ]);
    expect(shape(groupImageRuns([image('i1', 0), image('i2', 2500), image('i3', 3001)]))).toEqual([
      ['i1', 'i2'],
      'i3',
    ]);
  });

  it.each([
    ['another sender', () => image('x', 1000, 'u2')],
    ['a text message', () => testMessage('look', { id: 'x', at: 1000 })],
    [
      'a file that is not an image',
      () => fileMessage(descriptor('x', 'application/pdf'), { id: 'x', at: 1000 }),
    ],
  ])('breaks a run at %s', (_, between) => {
    expect(shape(groupImageRuns([image('i1', 0), between(), image('i2', 1500)]))).toEqual([
      'i1',
      'x',
      'i2',
    ]);
  });

  it('leaves other messages as they are, with their ids as keys', () => {
    const messages = [testMessage('hi', { id: 't1' }), testMessage('yo', { id: 't2', at: 10 })];
    expect(groupImageRuns(messages)).toEqual([
      { kind: 'message', key: 't1', message: messages[0] },
      { kind: 'message', key: 't2', message: messages[1] },
    ]);
  });
});
