import { EmptySelection } from '../../../core/components/EmptySelection';
import { useStoreValue } from '../../../core/store/createStore';
import { DuplicatesPanel } from '../duplicates/DuplicatesPanel';
import { contactsScreen } from '../screenState';
import { ContactDetails } from './ContactDetails';

/** The right side of "Contacts": the duplicates panel, the chosen contact, or a hint. */
export function ContactsMain() {
  const selected = useStoreValue(contactsScreen, (state) => state.selected);
  const duplicatesOpen = useStoreValue(contactsScreen, (state) => state.duplicatesOpen);
  if (duplicatesOpen) return <DuplicatesPanel />;
  if (selected === null) {
    return (
      <EmptySelection title="Select a contact" hint="Choose a contact to view their details" />
    );
  }
  return (
    <ContactDetails
      key={`${selected.contactId ?? ''}|${selected.user.id}|${selected.user.username ?? ''}`}
      selected={selected}
    />
  );
}
