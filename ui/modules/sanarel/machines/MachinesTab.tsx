import { Plus } from 'lucide-react';
import { useEffect, useState } from 'react';
import { DataTable } from '../../shared/formParts';
import { cellClass, fieldClass, primaryButton } from '../../shared/formStyles';
import { RowActions, SmallButton } from '../../shared/RowActions';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { deleteMachine, listMachines, listNames } from '../api';
import { ConfirmDelete, EmptyRow, FilterBar, Pager } from '../listParts';
import type { Machine, NamedItem } from '../types';
import { usePagedList } from '../usePagedList';
import { MachineDialog } from './MachineDialog';

const HEADINGS = ['Name', 'Serial Number', 'Model', 'Category', 'Manufacturer', 'Actions'];

export function MachinesTab({ orgId, canWrite }: { orgId: string; canWrite: boolean }) {
  const [search, setSearch] = useState('');
  const [categoryId, setCategoryId] = useState('');
  const [manufacturerId, setManufacturerId] = useState('');
  const [categories, setCategories] = useState<NamedItem[]>([]);
  const [manufacturers, setManufacturers] = useState<NamedItem[]>([]);
  const [editing, setEditing] = useState<Machine | 'new' | null>(null);
  const [deleting, setDeleting] = useState<Machine | null>(null);
  const filters = {
    search: search.trim(),
    category_id: categoryId,
    manufacturer_id: manufacturerId,
  };
  const list = usePagedList(
    (page, perPage) => listMachines(orgId, { ...filters, page, per_page: perPage }),
    JSON.stringify(filters),
  );

  useEffect(() => {
    listNames(orgId, 'machine-categories').then(setCategories, () => undefined);
    listNames(orgId, 'manufacturers').then(setManufacturers, () => undefined);
  }, [orgId]);

  return (
    <div className="flex flex-col gap-3">
      <FilterBar>
        <input
          className={`${fieldClass} max-w-xs`}
          placeholder="Search by name or serial..."
          aria-label="Search machines"
          value={search}
          onChange={(event) => {
            setSearch(event.target.value);
          }}
        />
        <SelectDropdown
          aria-label="Category filter"
          value={categoryId}
          placeholder="All Categories"
          options={[
            { value: '', label: 'All Categories' },
            ...categories.map((one) => ({ value: one.id, label: one.name })),
          ]}
          onChange={setCategoryId}
        />
        <SelectDropdown
          aria-label="Manufacturer filter"
          value={manufacturerId}
          placeholder="All Manufacturers"
          options={[
            { value: '', label: 'All Manufacturers' },
            ...manufacturers.map((one) => ({ value: one.id, label: one.name })),
          ]}
          onChange={setManufacturerId}
        />
        {canWrite && (
          <button
            type="button"
            className={`${primaryButton} ml-auto`}
            onClick={() => {
              setEditing('new');
            }}
          >
            <Plus className="h-4 w-4" aria-hidden />
            Add Machine
          </button>
        )}
      </FilterBar>
      {list.error !== null && <p className="text-sm text-destructive">{list.error}</p>}
      <DataTable headings={HEADINGS}>
        {list.rows.length === 0 && !list.loading && (
          <EmptyRow columns={HEADINGS.length} text="No machines found" />
        )}
        {list.rows.map((machine) => (
          <tr
            key={machine.id}
            className={`border-t ${canWrite ? 'cursor-pointer hover:bg-muted/50' : ''}`}
            onClick={() => {
              if (canWrite) setEditing(machine);
            }}
          >
            <td className={cellClass}>{machine.name}</td>
            <td className={cellClass}>{machine.serial_number ?? '—'}</td>
            <td className={cellClass}>{machine.model_number ?? '—'}</td>
            <td className={cellClass}>{machine.category_name ?? '—'}</td>
            <td className={cellClass}>{machine.manufacturer_name ?? '—'}</td>
            <RowActions>
              {canWrite && (
                <span
                  onClick={(event) => {
                    event.stopPropagation();
                  }}
                >
                  <SmallButton
                    tone="danger"
                    onClick={() => {
                      setDeleting(machine);
                    }}
                  >
                    Delete
                  </SmallButton>
                </span>
              )}
            </RowActions>
          </tr>
        ))}
      </DataTable>
      <Pager page={list.page} total={list.total} onPage={list.setPage} />
      {editing !== null && (
        <MachineDialog
          orgId={orgId}
          machine={editing === 'new' ? undefined : editing}
          categories={categories}
          manufacturers={manufacturers}
          onClose={() => {
            setEditing(null);
          }}
          onSaved={() => {
            setEditing(null);
            list.reload();
          }}
        />
      )}
      {deleting !== null && (
        <ConfirmDelete
          title="Delete Machine"
          message={`Delete "${deleting.name}"? This action cannot be undone.`}
          onClose={() => {
            setDeleting(null);
          }}
          onConfirm={async () => {
            await deleteMachine(orgId, deleting.id);
            list.reload();
          }}
        />
      )}
    </div>
  );
}
