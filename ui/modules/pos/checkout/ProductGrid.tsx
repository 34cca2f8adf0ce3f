import { memo, useEffect, useState } from 'react';
import { formatMoney } from '../../shared/format';
import { VirtualTiles } from '../../shared/VirtualTiles';
import { posApi } from '../api';
import type { Category, Product } from '../types';
import { CategoryChips } from '../products/CategoryChips';
import { stockText } from './useStock';

interface Props {
  orgId: string;
  stock: ReadonlyMap<string, number>;
  onPick: (product: Product) => void;
}

/** Category chips and the active products of the chosen category as tiles. */
export const ProductGrid = memo(function ProductGrid({ orgId, stock, onPick }: Props) {
  const [categories, setCategories] = useState<Category[]>([]);
  const [categoryId, setCategoryId] = useState('');
  const [products, setProducts] = useState<Product[] | null>(null);

  useEffect(() => {
    posApi
      .listCategories(orgId)
      .then(setCategories)
      .catch((error: unknown) => {
        console.error('[POS] Failed to load categories:', error);
      });
  }, [orgId]);

  useEffect(() => {
    let alive = true;
    posApi
      .listProducts(orgId, { active_only: true, category_id: categoryId || undefined })
      .then(({ products: found }) => {
        if (alive) setProducts(found);
      })
      .catch((error: unknown) => {
        console.error('[POS] Failed to load products:', error);
        if (alive) setProducts([]);
      });
    return () => {
      alive = false;
    };
  }, [orgId, categoryId]);

  return (
    <section aria-label="Products" className="flex min-h-0 flex-1 flex-col gap-2">
      <CategoryChips categories={categories} value={categoryId} onChange={setCategoryId} />
      {products === null ? (
        <p className="text-sm text-muted-foreground">Loading products...</p>
      ) : products.length === 0 ? (
        <p className="text-sm text-muted-foreground">No products found</p>
      ) : (
        <VirtualTiles
          items={products}
          keyOf={(product) => product.id}
          minTileWidth={170}
          tileHeight={96}
          minColumns={2}
          data-testid="pos-product-grid"
          renderTile={(product) => {
            const stockLine = stockText(stock, product.id);
            return (
              <button
                type="button"
                title={product.name}
                className="flex h-full min-w-0 flex-col items-start gap-1 overflow-hidden rounded-md border bg-card p-3 text-left hover:bg-muted"
                onClick={() => {
                  onPick(product);
                }}
              >
                <span className="line-clamp-2 text-sm font-medium">{product.name}</span>
                <span className="text-sm">{formatMoney(product.unit_price)}</span>
                {stockLine !== null && (
                  <span className="text-xs text-muted-foreground">{stockLine}</span>
                )}
              </button>
            );
          }}
        />
      )}
    </section>
  );
});
