import {
  Hand,
  Heart,
  Leaf,
  Lightbulb,
  Plane,
  Smile,
  UtensilsCrossed,
  Users,
  type LucideIcon,
} from 'lucide-react';

export type EmojiCategoryId =
  'smileys' | 'gestures' | 'people' | 'nature' | 'food' | 'travel' | 'objects' | 'symbols';

/**
 * A tab of the picker: which part of the emoji data set it shows (a Unicode group, optionally a
 * range of its subgroups) and how many of those, in the data set's order.
 */
export interface EmojiCategory {
  id: EmojiCategoryId;
  name: string;
  icon: LucideIcon;
  count: number;
  group: number;
  subgroups?: readonly [number, number];
}

// Group and subgroup numbers as the data set numbers them (its meta/groups.json).
export const EMOJI_CATEGORIES: readonly EmojiCategory[] = [
  { id: 'smileys', name: 'Smileys', icon: Smile, count: 107, group: 0 },
  // People & Body: the hands and body parts...
  { id: 'gestures', name: 'Gestures', icon: Hand, count: 59, group: 1, subgroups: [16, 22] },
  // ...and the people themselves.
  { id: 'people', name: 'People', icon: Users, count: 60, group: 1, subgroups: [23, 31] },
  { id: 'nature', name: 'Nature', icon: Leaf, count: 60, group: 3 },
  { id: 'food', name: 'Food', icon: UtensilsCrossed, count: 100, group: 4 },
  { id: 'travel', name: 'Travel', icon: Plane, count: 70, group: 5 },
  { id: 'objects', name: 'Objects', icon: Lightbulb, count: 70, group: 7 },
  { id: 'symbols', name: 'Symbols', icon: Heart, count: 70, group: 8 },
];
