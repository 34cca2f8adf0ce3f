import { useEffect, useState } from 'react';
import { cellClass } from '../../shared/formStyles';
import { EditDeleteButtons, RowActions } from '../../shared/RowActions';
import { deleteFacility, listFacilities, listNames } from '../api';
import { AddButton } from '../../shared/AddButton';
import { FilterSelect, ConfirmDelete, FilterBar, ListTable, SearchBox } from '../listParts';
import { OWNERSHIP_LABELS, type Facility, type NamedItem } from '../types';
import { usePagedList } from '../usePagedList';
import { EMPTY_SELECTION, type GeoSelection } from './cascade';
import { FacilityDialog } from './FacilityDialog';
import { GeoCascade } from './GeoCascade';

const HEADINGS = ['Name', 'Code', 'District', 'Region', 'Zone', 'Type', 'Ownership', 'Actions'];

/** The facilities, searched and filtered down the geography, with add, edit and delete. */
export function FacilitiesTab({ orgId, canWrite }: { orgId: string; canWrite: boolean }) {
  const [search, setSearch] = useState('');
  const [geo, setGeo] = useState<GeoSelection>(EMPTY_SELECTION);
  const [typeId, setTypeId] = useState('');
  const [ownership, setOwnership] = useState('');
  const [types, setTypes] = useState<NamedItem[]>([]);
  const [editing, setEditing] = useState<Facility | 'new' | null>(null);
  const [deleting, setDeleting] = useState<Facility | null>(null);
  const filters = {
    search: search.trim(),
    district_id: geo.district,
    type_id: typeId,
    ownership,
  };
  const list = usePagedList(
    (page, perPage) => listFacilities(orgId, { ...filters, page, per_page: perPage }),
    JSON.stringify(filters),
  );
  useEffect(() => {
    listNames(orgId, 'facility-types').then(setTypes, () => undefined);
  }, [orgId]);

  return (
    <div className="flex flex-col gap-3">
      <FilterBar>
        <SearchBox
          label="Search facilities"
          placeholder="Search by name or code..."
          value={search}
          onChange={setSearch}
        />
        <GeoCascade orgId={orgId} mode="filter" value={geo} onChange={setGeo} />
        <FilterSelect
          label="Type filter"
          all="All Types"
          value={typeId}
          options={types.map((one) => ({ value: one.id, label: one.name }))}
          onChange={setTypeId}
        />
        <FilterSelect
          label="Ownership filter"
          all="All Ownership"
          value={ownership}
          options={[
            { value: 'PUBLIC', label: OWNERSHIP_LABELS.PUBLIC },
            { value: 'PRIVATE', label: OWNERSHIP_LABELS.PRIVATE },
          ]}
          onChange={setOwnership}
        />
        {canWrite && (
          <AddButton
            className="ml-auto"
            label="Add Facility"
            onClick={() => {
              setEditing('new');
            }}
          />
        )}
      </FilterBar>
      <ListTable
        headings={HEADINGS}
        list={list}
        empty={list.rows.length === 0 ? 'No facilities found' : null}
      >
        {list.rows.map((facility) => (
          <tr key={facility.id} className="border-t">
            <td className={cellClass}>{facility.name}</td>
            <td className={cellClass}>{facility.code ?? '—'}</td>
            <td className={cellClass}>{facility.district_name ?? '—'}</td>
            <td className={cellClass}>{facility.region_name ?? '—'}</td>
            <td className={cellClass}>{facility.zone_name ?? '—'}</td>
            <td className={cellClass}>{facility.type_name ?? '—'}</td>
            <td className={cellClass}>
              {facility.ownership ? OWNERSHIP_LABELS[facility.ownership] : '—'}
            </td>
            <RowActions>
              {canWrite && (
                <EditDeleteButtons
                  name={facility.name}
                  onEdit={() => {
                    setEditing(facility);
                  }}
                  onDelete={() => {
                    setDeleting(facility);
                  }}
                />
              )}
            </RowActions>
          </tr>
        ))}
      </ListTable>
      {editing !== null && (
        <FacilityDialog
          orgId={orgId}
          facility={editing === 'new' ? undefined : editing}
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
          title="Delete Facility"
          message={`Delete "${deleting.name}"? This action cannot be undone.`}
          onClose={() => {
            setDeleting(null);
          }}
          onConfirm={async () => {
            await deleteFacility(orgId, deleting.id);
            list.reload();
          }}
        />
      )}
    </div>
  );
}
