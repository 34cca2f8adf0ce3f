import { useCallback, useEffect, useState } from 'react';
import { Chip } from '../../shared/Chip';
import { cellClass } from '../../shared/formStyles';
import { formatLocalDate } from '../../shared/format';
import { EditDeleteButtons, RowActions } from '../../shared/RowActions';
import { deleteCustomer, listCustomers } from '../api';
import { AddButton } from '../../shared/AddButton';
import { ConfirmDelete, FilterBar, ListTable, SearchBox } from '../listParts';
import type { Customer } from '../types';
import { CustomerDialog } from './CustomerDialog';

const HEADINGS = ['Name', 'Email', 'Phone', 'Fax', 'Status', 'Created', 'Actions'];
const ACTIVE = 'bg-green-100 text-green-800 dark:bg-green-900/40 dark:text-green-300';

/** Whether a customer matches the typed text by name, e-mail or phone. */
function customerMatches(customer: Customer, text: string): boolean {
  const needle = text.trim().toLowerCase();
  return [customer.name, customer.email, customer.phone_number].some((value) =>
    (value ?? '').toLowerCase().includes(needle),
  );
}

/** The customers: searched, added, edited and deleted. */
export function CustomersTab({ orgId, canWrite }: { orgId: string; canWrite: boolean }) {
  const [customers, setCustomers] = useState<Customer[]>([]);
  const [loaded, setLoaded] = useState(false);
  const [search, setSearch] = useState('');
  const [editing, setEditing] = useState<Customer | 'new' | null>(null);
  const [deleting, setDeleting] = useState<Customer | null>(null);

  const reload = useCallback(() => {
    listCustomers(orgId).then(
      (list) => {
        setCustomers(list);
        setLoaded(true);
      },
      (error: unknown) => {
        console.error('[Sanarel] Customers could not be loaded:', error);
        setLoaded(true);
      },
    );
  }, [orgId]);
  useEffect(reload, [reload]);

  const shown = customers.filter((one) => customerMatches(one, search));
  return (
    <div className="flex flex-col gap-3">
      <FilterBar>
        <SearchBox
          label="Search customers"
          placeholder="Search by name, email, or phone..."
          value={search}
          onChange={setSearch}
        />
        {canWrite && (
          <AddButton
            className="ml-auto"
            label="Add Customer"
            onClick={() => {
              setEditing('new');
            }}
          />
        )}
      </FilterBar>
      <ListTable
        headings={HEADINGS}
        empty={loaded && customers.length === 0 ? 'No customers yet' : null}
      >
        {shown.map((customer) => (
          <tr key={customer.id} className="border-t">
            <td className={cellClass}>{customer.name}</td>
            <td className={cellClass}>{customer.email ?? '—'}</td>
            <td className={cellClass}>{customer.phone_number ?? '—'}</td>
            <td className={cellClass}>{customer.fax ?? '—'}</td>
            <td className={cellClass}>
              <Chip look={customer.is_active ? ACTIVE : 'bg-muted text-muted-foreground'}>
                {customer.is_active ? 'Active' : 'Inactive'}
              </Chip>
            </td>
            <td className={cellClass}>{formatLocalDate(customer.created_at)}</td>
            <RowActions>
              {canWrite && (
                <EditDeleteButtons
                  name={customer.name}
                  onEdit={() => {
                    setEditing(customer);
                  }}
                  onDelete={() => {
                    setDeleting(customer);
                  }}
                />
              )}
            </RowActions>
          </tr>
        ))}
      </ListTable>
      {editing !== null && (
        <CustomerDialog
          orgId={orgId}
          customer={editing === 'new' ? undefined : editing}
          onClose={() => {
            setEditing(null);
          }}
          onSaved={() => {
            setEditing(null);
            reload();
          }}
        />
      )}
      {deleting !== null && (
        <ConfirmDelete
          title="Delete Customer"
          message="Are you sure you want to delete this customer? This action cannot be undone."
          onClose={() => {
            setDeleting(null);
          }}
          onConfirm={async () => {
            await deleteCustomer(orgId, deleting.id);
            reload();
          }}
        />
      )}
    </div>
  );
}
