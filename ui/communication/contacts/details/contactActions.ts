import { navigate } from '../../../core/workspace/navigation';
import { chatActions, chatStore } from '../../chat';
import { contactsApi, type ContactsApi } from '../contactsApi';
import { contactsStore } from '../contactsStore';
import { selectContact } from '../screenState';
import type { ContactUser } from '../types';

/** Opens the direct conversation with a user and shows it in Chats. */
export async function messageUser(user: ContactUser): Promise<void> {
  try {
    const conversation = await chatActions.openDirect(user.id);
    chatStore.getState().cacheUsers([user]);
    await chatActions.reloadConversations();
    chatStore.getState().setActiveConversation(conversation.id);
    chatStore.getState().clearUnread(conversation.id);
    navigate('chats');
  } catch (error) {
    console.error('Failed to start chat:', error);
  }
}

export async function toggleFavorite(
  userId: string,
  favorite: boolean,
  api: ContactsApi = contactsApi(),
): Promise<void> {
  try {
    if (favorite) await api.favoriteContact(userId);
    else await api.unfavoriteContact(userId);
    contactsStore.getState().updateContact(userId, { is_favorite: favorite });
  } catch (error) {
    console.error('Failed to toggle favorite:', error);
  }
}

export async function removeFromContacts(
  userId: string,
  api: ContactsApi = contactsApi(),
): Promise<void> {
  try {
    await api.removeContact(userId);
    contactsStore.getState().removeContact(userId);
    selectContact(null);
  } catch (error) {
    console.error('Failed to remove contact:', error);
  }
}

/** Blocks the user; the list drops them when the contacts are next loaded. */
export async function blockUser(userId: string, api: ContactsApi = contactsApi()): Promise<void> {
  try {
    await api.blockContact(userId);
    contactsStore.getState().updateContact(userId, { is_blocked: true });
    selectContact(null);
  } catch (error) {
    console.error('Failed to block contact:', error);
  }
}
