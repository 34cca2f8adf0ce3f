import { useCallback, useEffect, useRef, useState } from 'react';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { fieldClass, smallButton } from '../../shared/formStyles';
import { DataTable } from '../../shared/formParts';
import { formatLocalDate } from '../../shared/format';
import { contractsApi } from '../api';
import { loadRoleNames } from '../access';
import { contractMoney, isClosed } from '../rules';
import { CategoryBadge, StatusBadge } from '../StatusBadge';
import { CONTRACT_STATUSES, type Contract } from '../types';
import { useLoadedList } from '../../shared/useLoadedList';
import { loadContracts } from './loadContracts';
import { loadPendingMine } from './pendingMine';

const PER_PAGE = 20;

interface Props {
  orgId: string;
  userId: string | null;
  can: (key: string) => boolean;
  onOpen: (id: string) => void;
}

/** The contracts of the organisation with their filters, a page at a time. */
export function ContractList({ orgId, userId, can, onOpen }: Props) {
  const [search, setSearch] = useState('');
  const [status, setStatus] = useState('');
  const [categoryId, setCategoryId] = useState('');
  const [mine, setMine] = useState(false);
  const [page, setPage] = useState(1);
  const [rows, setRows] = useState<Contract[]>([]);
  const [needsMe, setNeedsMe] = useState<ReadonlySet<string>>(new Set());
  const [total, setTotal] = useState(0);
  const [settledKey, setSettledKey] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [reload, setReload] = useState(0);
  const [poweredBySearch, setPoweredBySearch] = useState(false);

  const loadCategories = useCallback(() => contractsApi.listCategories(orgId), [orgId]);
  const categories = useLoadedList(loadCategories, 'Contracts', 'categories').items;

  const key = JSON.stringify([orgId, search, status, categoryId, mine, page, reload]);
  const loading = settledKey !== key;
  // With "Pending My Approval" on, the whole filtered list is checked once and paged here.
  const pendingCache = useRef<{ key: string; rows: Promise<Contract[]> } | null>(null);
  useEffect(() => {
    let alive = true;
    const text = search.trim();
    const filters = {
      ...(text === '' ? {} : { search: text }),
      ...(status === '' ? {} : { status }),
      ...(categoryId === '' ? {} : { category_id: categoryId }),
    };
    const loadPage = async () => {
      if (!mine) {
        const answer = await loadContracts(orgId, { ...filters, page, per_page: PER_PAGE });
        return { ...answer, kept: new Set<string>() };
      }
      const cacheKey = JSON.stringify([orgId, userId, filters, reload]);
      if (pendingCache.current?.key !== cacheKey) {
        const rows = loadRoleNames(orgId, userId).then((roles) =>
          loadPendingMine(orgId, filters, roles),
        );
        pendingCache.current = { key: cacheKey, rows };
        rows.catch(() => {
          if (pendingCache.current?.rows === rows) pendingCache.current = null;
        });
      }
      const all = await pendingCache.current.rows;
      return {
        data: all.slice((page - 1) * PER_PAGE, page * PER_PAGE),
        total: all.length,
        poweredBySearch: false,
        kept: new Set(all.map((row) => row.id)),
      };
    };
    loadPage()
      .then((answer) => {
        if (!alive) return;
        setPoweredBySearch(answer.poweredBySearch);
        setRows(answer.data);
        setTotal(answer.total);
        setNeedsMe(answer.kept);
        setError(null);
      })
      .catch((failure: unknown) => {
        console.error('[Contracts] Failed to load contracts:', failure);
        if (alive) setError('Failed to load contracts');
      })
      .finally(() => {
        if (alive) setSettledKey(key);
      });
    return () => {
      alive = false;
    };
  }, [orgId, userId, search, status, categoryId, mine, page, reload, key]);

  const filter = (apply: () => void) => {
    apply();
    setPage(1);
  };
  const remove = async (contract: Contract) => {
    if (!window.confirm(`Delete "${contract.title}"? This cannot be undone.`)) return;
    try {
      await contractsApi.deleteContract(orgId, contract.id);
      setReload((n) => n + 1);
    } catch (failure) {
      window.alert(failure instanceof Error ? failure.message : 'Delete failed');
    }
  };
  const colors = new Map(categories.map((category) => [category.id, category.color]));
  const pages = Math.max(1, Math.ceil(total / PER_PAGE));

  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center gap-2">
        <input
          aria-label="Search contracts"
          className={`${fieldClass} max-w-xs`}
          placeholder="Search by title or reference..."
          value={search}
          onChange={(event) => {
            filter(() => {
              setSearch(event.target.value);
            });
          }}
        />
        <SelectDropdown
          className="w-44"
          value={status}
          onChange={(value) => {
            filter(() => {
              setStatus(value);
            });
          }}
          options={[
            { value: '', label: 'All Statuses' },
            ...CONTRACT_STATUSES.map((one) => ({ value: one, label: one })),
          ]}
        />
        <SelectDropdown
          className="w-48"
          value={categoryId}
          onChange={(value) => {
            filter(() => {
              setCategoryId(value);
            });
          }}
          options={[
            { value: '', label: 'All Categories' },
            ...categories.map((one) => ({ value: one.id, label: one.name })),
          ]}
        />
        <label className="flex items-center gap-2 text-sm">
          <input
            type="checkbox"
            checked={mine}
            onChange={(event) => {
              filter(() => {
                setMine(event.target.checked);
              });
            }}
          />
          Pending My Approval
        </label>
      </div>
      {poweredBySearch && <p className="text-xs text-muted-foreground">Powered by search</p>}
      {error !== null && (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      )}
      <DataTable headings={['Title', 'Category', 'Status', 'Value', 'Expiry Date', 'Actions']}>
        {rows.map((row) => (
          <tr
            key={row.id}
            className="cursor-pointer border-t hover:bg-muted/50"
            onClick={() => {
              onOpen(row.id);
            }}
          >
            <td className="px-3 py-2">
              <span className="font-medium">{row.title}</span>
              {row.reference_number !== null && row.reference_number !== '' && (
                <span className="ml-2 text-xs text-muted-foreground">#{row.reference_number}</span>
              )}
              {needsMe.has(row.id) && (
                <span className="ml-2 rounded-full bg-yellow-100 px-2 py-0.5 text-xs text-yellow-800 dark:bg-yellow-900/40 dark:text-yellow-200">
                  Needs Approval
                </span>
              )}
            </td>
            <td className="px-3 py-2">
              {row.category_name !== null && row.category_name !== '' ? (
                <CategoryBadge
                  name={row.category_name}
                  color={row.category_id === null ? undefined : colors.get(row.category_id)}
                />
              ) : (
                '-'
              )}
            </td>
            <td className="px-3 py-2">
              <StatusBadge status={row.status} />
            </td>
            <td className="px-3 py-2">{contractMoney(row.value, row.currency || 'USD')}</td>
            <td className="px-3 py-2">
              {row.expiry_date === null ? '-' : formatLocalDate(row.expiry_date)}
            </td>
            <td className="px-3 py-2">
              {!isClosed(row.status) && can('contracts.contracts.write') && (
                <button
                  type="button"
                  className={smallButton}
                  onClick={(event) => {
                    event.stopPropagation();
                    void remove(row);
                  }}
                >
                  Delete
                </button>
              )}
            </td>
          </tr>
        ))}
      </DataTable>
      {!loading && rows.length === 0 && (
        <p className="p-6 text-center text-sm text-muted-foreground">
          {mine ? 'No contracts pending your approval' : 'No contracts found'}
        </p>
      )}
      <nav aria-label="Pages" className="flex items-center justify-between text-sm">
        <span className="text-muted-foreground">
          {`Page ${String(page)} of ${String(pages)} (${String(total)} total)`}
        </span>
        <span className="flex gap-2">
          <button
            type="button"
            className={smallButton}
            disabled={loading || page <= 1}
            onClick={() => {
              setPage(page - 1);
            }}
          >
            Prev
          </button>
          <button
            type="button"
            className={smallButton}
            disabled={loading || page >= pages}
            onClick={() => {
              setPage(page + 1);
            }}
          >
            Next
          </button>
        </span>
      </nav>
    </div>
  );
}
