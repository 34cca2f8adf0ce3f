import { useCallback, useEffect, useState } from 'react';
import { authStore } from '../../../core/auth/authStore';
import { useStoreValue } from '../../../core/store/createStore';
import { failureText, primaryButton, secondaryButton } from '../../shared/formStyles';
import { createGeo, deleteGeo, listGeo, renameGeo, seedTanzania } from '../api';
import { GEO_ORDER, chooseLevel, parentLevel, type GeoSelection } from '../facilities/cascade';
import { ConfirmDelete } from '../listParts';
import type { GeoLevel, NamedItem } from '../types';
import { useChange } from '../useChange';
import { GeoColumn } from './GeoColumn';

const NAMES: Record<GeoLevel, { title: string; plural: string }> = {
  country: { title: 'Countries', plural: 'countries' },
  zone: { title: 'Zones', plural: 'zones' },
  region: { title: 'Regions', plural: 'regions' },
  district: { title: 'Districts', plural: 'districts' },
};
const NONE: GeoSelection = { country: '', zone: '', region: '', district: '' };
type Lists = Record<GeoLevel, NamedItem[]>;

/** The four linked columns of the geography, with "Seed Tanzania". */
export function GeoHierarchySection({ orgId }: { orgId: string }) {
  const token = useStoreValue(authStore, (state) => state.token);
  const [selection, setSelection] = useState<GeoSelection>(NONE);
  const [lists, setLists] = useState<Lists>({ country: [], zone: [], region: [], district: [] });
  const [allFailed, setAllFailed] = useState(false);
  const { error, setError, run } = useChange();
  const [notice, setNotice] = useState<string | null>(null);
  const [seeding, setSeeding] = useState(false);
  const [deleting, setDeleting] = useState<{ level: GeoLevel; item: NamedItem } | null>(null);
  const { country, zone, region } = selection;

  const reload = useCallback(() => {
    const parents: Record<GeoLevel, string> = {
      country: '',
      zone: country,
      region: zone,
      district: region,
    };
    Promise.allSettled(
      GEO_ORDER.map((level) =>
        listGeo(orgId, level, parents[level] === '' ? undefined : parents[level]),
      ),
    ).then(
      (results) => {
        const next: Lists = { country: [], zone: [], region: [], district: [] };
        results.forEach((result, index) => {
          const level = GEO_ORDER[index];
          if (level !== undefined && result.status === 'fulfilled') next[level] = result.value;
        });
        setLists(next);
        setAllFailed(results.every((result) => result.status === 'rejected'));
      },
      () => undefined,
    );
  }, [orgId, country, zone, region]);

  useEffect(() => {
    if (token !== null) reload();
  }, [reload, token]);

  if (token === null) return <p className="text-sm text-muted-foreground">Waiting for auth...</p>;

  const act = (change: () => Promise<unknown>) => run(change, reload);

  const seed = async () => {
    setSeeding(true);
    setNotice(null);
    try {
      const added = await seedTanzania(orgId);
      setNotice(
        `Added ${String(added.countries)} countries, ${String(added.zones)} zones, ${String(added.regions)} regions and ${String(added.districts)} districts.`,
      );
      reload();
    } catch (failure) {
      setError(failureText(failure, 'Seeding failed'));
    } finally {
      setSeeding(false);
    }
  };

  return (
    <section className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center gap-2">
        <h3 className="text-base font-semibold">Geographic Hierarchy</h3>
        <div className="ml-auto flex gap-2">
          <button
            type="button"
            className={primaryButton}
            disabled={seeding}
            onClick={() => void seed()}
          >
            {seeding ? 'Seeding...' : 'Seed Tanzania'}
          </button>
          <button type="button" className={secondaryButton} onClick={reload}>
            Reload
          </button>
        </div>
      </div>
      {allFailed && (
        <p className="text-sm text-destructive">Failed to load. Click Reload to retry.</p>
      )}
      {error !== null && (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      )}
      {notice !== null && <p className="text-sm text-green-700 dark:text-green-400">{notice}</p>}
      <div className="grid grid-cols-1 gap-2 md:grid-cols-4">
        {GEO_ORDER.map((level) => {
          const parent = parentLevel(level);
          const parentId = parent === null ? '' : selection[parent];
          return (
            <GeoColumn
              key={level}
              title={NAMES[level].title}
              noun={level}
              plural={NAMES[level].plural}
              items={lists[level]}
              selected={selection[level]}
              filtered={parentId !== ''}
              canAdd={parent === null || parentId !== ''}
              onSelect={(id) => {
                setSelection(chooseLevel(selection, level, id));
              }}
              onShowAll={() => {
                setSelection(chooseLevel(selection, level, ''));
              }}
              onAdd={(name) => act(() => createGeo(orgId, level, name, parentId || undefined))}
              onRename={(id, name) => act(() => renameGeo(orgId, level, id, name))}
              onDelete={(item) => {
                setDeleting({ level, item });
              }}
            />
          );
        })}
      </div>
      {deleting !== null && (
        <ConfirmDelete
          title={`Delete ${deleting.level}`}
          message={`Delete "${deleting.item.name}"? This action cannot be undone.`}
          onClose={() => {
            setDeleting(null);
          }}
          onConfirm={async () => {
            await deleteGeo(orgId, deleting.level, deleting.item.id);
            if (selection[deleting.level] === deleting.item.id) {
              setSelection(chooseLevel(selection, deleting.level, ''));
            }
            reload();
          }}
        />
      )}
    </section>
  );
}
