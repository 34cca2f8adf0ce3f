import { useEffect, useState } from 'react';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { listGeo } from '../api';
import type { GeoLevel, NamedItem } from '../types';
import { GEO_ORDER, chooseLevel, parentLevel, type GeoSelection } from './cascade';

const ALL_LABELS: Record<GeoLevel, string> = {
  country: 'All Countries',
  zone: 'All Zones',
  region: 'All Regions',
  district: 'All Districts',
};
const PICK_LABELS: Record<GeoLevel, string> = {
  country: 'Country',
  zone: 'Zone',
  region: 'Region',
  district: 'District',
};

interface Props {
  orgId: string;
  value: GeoSelection;
  onChange: (next: GeoSelection) => void;
  /** Filter mode offers "All ..." entries; form mode asks for each level. */
  mode: 'filter' | 'form';
  disabled?: boolean;
}

/** Four linked lists; a level's list loads once the level above is chosen. */
export function GeoCascade({ orgId, value, onChange, mode, disabled = false }: Props) {
  const [lists, setLists] = useState<Record<GeoLevel, NamedItem[]>>({
    country: [],
    zone: [],
    region: [],
    district: [],
  });

  const { country, zone, region } = value;
  useEffect(() => {
    let live = true;
    const parents: Record<GeoLevel, string | undefined> = {
      country: undefined,
      zone: country,
      region: zone,
      district: region,
    };
    for (const level of GEO_ORDER) {
      const parentId = parents[level];
      if (parentId === '') continue;
      listGeo(orgId, level, parentId)
        .then((items) => {
          if (live) setLists((current) => ({ ...current, [level]: items }));
        })
        .catch((error: unknown) => {
          console.error(`[Sanarel] The ${level} list could not be loaded:`, error);
        });
    }
    return () => {
      live = false;
    };
  }, [orgId, country, zone, region]);

  return (
    <>
      {GEO_ORDER.map((level) => {
        const parent = parentLevel(level);
        const blocked = parent !== null && value[parent] === '';
        const options = [
          ...(mode === 'filter' ? [{ value: '', label: ALL_LABELS[level] }] : []),
          ...(blocked ? [] : lists[level]).map((item) => ({ value: item.id, label: item.name })),
        ];
        return (
          <SelectDropdown
            key={level}
            aria-label={mode === 'filter' ? `${PICK_LABELS[level]} filter` : PICK_LABELS[level]}
            value={value[level]}
            options={options}
            placeholder={
              mode === 'filter'
                ? ALL_LABELS[level]
                : `Select ${PICK_LABELS[level].toLowerCase()}...`
            }
            disabled={disabled || blocked}
            onChange={(id) => {
              onChange(chooseLevel(value, level, id));
            }}
          />
        );
      })}
    </>
  );
}
