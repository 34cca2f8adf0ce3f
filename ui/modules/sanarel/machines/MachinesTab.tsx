import { useEffect, useState } from 'react';
import { cellClass } from '../../shared/formStyles';
import { RowActions, SmallButton } from '../../shared/RowActions';
import { deleteMachine, listMachines, listNames } from '../api';
import { AddButton } from '../../shared/AddButton';
import { FilterSelect, ConfirmDelete, FilterBar, ListTable, SearchBox } from '../listParts';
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
        <SearchBox
          label="Search machines"
          placeholder="Search by name or serial..."
          value={search}
          onChange={setSearch}
        />
        <FilterSelect
          label="Category filter"
          all="All Categories"
          value={categoryId}
          options={categories.map((one) => ({ value: one.id, label: one.name }))}
          onChange={setCategoryId}
        />
        <FilterSelect
          label="Manufacturer filter"
          all="All Manufacturers"
          value={manufacturerId}
          options={manufacturers.map((one) => ({ value: one.id, label: one.name }))}
          onChange={setManufacturerId}
        />
        {canWrite && (
          <AddButton
            className="ml-auto"
            label="Add Machine"
            onClick={() => {
              setEditing('new');
            }}
          />
        )}
      </FilterBar>
      <ListTable
        headings={HEADINGS}
        list={list}
        empty={list.rows.length === 0 ? 'No machines found' : null}
      >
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
      </ListTable>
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
