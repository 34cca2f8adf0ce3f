import { useEffect, useMemo, useRef, useState } from 'react';
import type { ContactGroup } from '../../communication/contacts';
import { createGroupNumbers, type GroupNumbers } from './groupNumbers';
import type { NoticeTone } from './Notice';
import { addNumbers, parseRecipients, removeNumbers } from './recipients';

const NOTICE_MS = 3000;

/**
 * Contact groups chosen for a bulk send: choosing one adds its numbers to the typed list (each
 * once, one per line), choosing it again removes every number of that group from the list.
 */
export function useGroupToggle(
  text: string,
  setText: (text: string) => void,
  source: GroupNumbers | null = null,
) {
  const groupNumbers = useMemo(() => source ?? createGroupNumbers(), [source]);
  const [chosen, setChosen] = useState<ReadonlyMap<string, string[]>>(new Map());
  const [busy, setBusy] = useState<string | null>(null);
  const [notice, setNotice] = useState<{ tone: NoticeTone; text: string } | null>(null);
  const latestText = useRef(text);
  useEffect(() => {
    latestText.current = text;
  }, [text]);

  useEffect(() => {
    if (notice === null) return;
    const timer = window.setTimeout(() => {
      setNotice(null);
    }, NOTICE_MS);
    return () => {
      window.clearTimeout(timer);
    };
  }, [notice]);

  const toggle = async (group: ContactGroup) => {
    const held = chosen.get(group.id);
    if (held !== undefined) {
      try {
        setText(removeNumbers(parseRecipients(latestText.current), held).join('\n'));
        const next = new Map(chosen);
        next.delete(group.id);
        setChosen(next);
        setNotice({ tone: 'info', text: `Removed "${group.name}" contacts` });
      } catch (error) {
        console.error('[SMS] Failed to update recipients:', error);
        setNotice({ tone: 'error', text: 'Failed to update recipients' });
      }
      return;
    }
    setBusy(group.id);
    try {
      const numbers = await groupNumbers.numbersOf(group.id);
      setText(addNumbers(parseRecipients(latestText.current), numbers).join('\n'));
      setChosen((current) => new Map(current).set(group.id, numbers));
      setNotice({
        tone: 'success',
        text: `Added ${String(numbers.length)} contacts from "${group.name}"`,
      });
    } catch (error) {
      console.error('[SMS] Failed to load group members:', error);
      setNotice({ tone: 'error', text: 'Failed to load group members' });
    } finally {
      setBusy(null);
    }
  };

  return {
    loadGroups: groupNumbers.listGroups,
    selected: new Set(chosen.keys()),
    busy,
    notice,
    toggle: (group: ContactGroup) => {
      void toggle(group);
    },
    reset: () => {
      setChosen(new Map());
    },
  };
}
