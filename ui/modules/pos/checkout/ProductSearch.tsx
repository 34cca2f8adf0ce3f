import { forwardRef, useEffect, useState } from 'react';
import { formatMoney } from '../../shared/format';
import { posApi } from '../api';
import { SearchBox } from '../SearchBox';
import type { Product } from '../types';
import { stockText } from './useStock';

interface Props {
  orgId: string;
  stock: ReadonlyMap<string, number>;
  onPick: (product: Product) => void;
}

/** The till's search box: active products matching the text, 200 ms after the last key. */
export const ProductSearch = forwardRef<HTMLInputElement, Props>(function ProductSearch(
  { orgId, stock, onPick },
  ref,
) {
  const [text, setText] = useState('');
  const [results, setResults] = useState<Product[]>([]);
  const [active, setActive] = useState(0);
  const [searched, setSearched] = useState('');

  useEffect(() => {
    const query = text.trim();
    if (query === '') {
      setResults([]);
      setSearched('');
      return;
    }
    let alive = true;
    const timer = window.setTimeout(() => {
      posApi
        .listProducts(orgId, { q: query, active_only: true, limit: 20 })
        .then(({ products }) => {
          if (!alive) return;
          setResults(products);
          setActive(0);
          setSearched(query);
        })
        .catch((error: unknown) => {
          console.error('[POS] Product search failed:', error);
        });
    }, 200);
    return () => {
      alive = false;
      window.clearTimeout(timer);
    };
  }, [orgId, text]);

  const pick = (product: Product) => {
    onPick(product);
    setText('');
    setResults([]);
  };

  return (
    <SearchBox
      ref={ref}
      aria-label="Search products"
      placeholder="Search by name, SKU or barcode (F1)"
      value={text}
      onChange={setText}
      onKeyDown={(event) => {
        if (event.key === 'ArrowDown') {
          event.preventDefault();
          setActive((index) => Math.min(index + 1, results.length - 1));
        } else if (event.key === 'ArrowUp') {
          event.preventDefault();
          setActive((index) => Math.max(index - 1, 0));
        } else if (event.key === 'Enter') {
          event.preventDefault();
          const chosen = results[active];
          if (chosen !== undefined && searched === text.trim()) pick(chosen);
        }
      }}
    >
      {text.trim() !== '' && searched === text.trim() && (
        <ul
          role="listbox"
          aria-label="Search results"
          className="absolute z-20 mt-1 max-h-72 w-full overflow-auto rounded-md border bg-card text-card-foreground shadow"
        >
          {results.length === 0 ? (
            <li className="px-3 py-2 text-sm text-muted-foreground">{`No product matches "${searched}"`}</li>
          ) : (
            results.map((product, index) => (
              <li
                key={product.id}
                role="option"
                aria-selected={index === active}
                className={`flex cursor-pointer items-center justify-between gap-3 px-3 py-2 text-sm ${
                  index === active ? 'bg-muted' : ''
                }`}
                onMouseDown={(event) => {
                  event.preventDefault();
                  pick(product);
                }}
              >
                <span>
                  <span className="font-medium">{product.name}</span>
                  {stockText(stock, product.id) !== null && (
                    <span className="ml-2 text-xs text-muted-foreground">
                      {stockText(stock, product.id)}
                    </span>
                  )}
                </span>
                <span>{formatMoney(product.unit_price)}</span>
              </li>
            ))
          )}
        </ul>
      )}
    </SearchBox>
  );
});
