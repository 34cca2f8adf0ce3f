import { Leaf, Lightbulb, Palette, PawPrint, Pizza, Smile, type LucideIcon } from 'lucide-react';

export interface AvatarCategory {
  label: string;
  icon: LucideIcon;
  emoji: readonly string[];
}

const category = (label: string, icon: LucideIcon, emoji: string): AvatarCategory => ({
  label,
  icon,
  emoji: emoji.split(' '),
});

/** The emoji avatars offered for people and groups, sixteen to a category. */
export const AVATAR_LIBRARY: readonly AvatarCategory[] = [
  category('Faces', Smile, '😀 😃 😄 😁 😆 😅 😂 🙂 😉 😊 😇 😍 😎 🤓 🤔 😴'),
  category('Animals', PawPrint, '🐶 🐱 🐭 🐹 🐰 🦊 🐻 🐼 🐨 🐯 🦁 🐮 🐷 🐸 🐵 🐧'),
  category('Nature', Leaf, '🌸 🌺 🌻 🌹 🌷 🌼 🍀 🌿 🌵 🌴 🌲 🍁 🌊 🌈 ⭐ 🌙'),
  category('Objects', Lightbulb, '⚽ 🏀 🎸 🎨 📷 💡 🎧 🎮 🚀 🚗 📚 🔑 ⏰ 💎 🎁 🏆'),
  category('Food', Pizza, '🍎 🍊 🍋 🍉 🍇 🍓 🍒 🍑 🍍 🥑 🍕 🍔 🍟 🍩 🍪 ☕'),
  category('Colors', Palette, '🔴 🟠 🟡 🟢 🔵 🟣 🟤 ⚫ ⚪ 🟥 🟧 🟨 🟩 🟦 🟪 🟫'),
];
