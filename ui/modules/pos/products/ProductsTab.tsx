import { Package, Pencil, Tags, Trash2, type LucideIcon } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { formatMoney } from '../../shared/format';
import { VirtualTiles } from '../../shared/VirtualTiles';
import { AddButton } from '../../shared/AddButton';
import { posApi } from '../api';
import { SearchBox } from '../SearchBox';
import { useSettled } from '../hooks';
import type { PosScreenProps } from '../screen';
import type { Category, Product } from '../types';
import { CategoryChips } from './CategoryChips';
import { CategoriesDialog } from './CategoriesDialog';
import { DeactivateDialog } from './DeactivateDialog';
import { ProductForm } from './ProductForm';

/** The product catalogue, with editing for those who manage products. */
export function ProductsTab({ orgId, permissions }: PosScreenProps) {
  const manage = permissions.has('pos.products.write');
  const [text, setText] = useState('');
  const query = useSettled(text.trim(), 300);
  const [categoryId, setCategoryId] = useState('');
  const [categories, setCategories] = useState<Category[]>([]);
  const [products, setProducts] = useState<Product[] | null>(null);
  const [editing, setEditing] = useState<Product | 'new' | null>(null);
  const [removing, setRemoving] = useState<Product | null>(null);
  const [managing, setManaging] = useState(false);
  const [round, setRound] = useState(0);
  const reload = useCallback(() => {
    setRound((value) => value + 1);
  }, []);

  useEffect(() => {
    posApi
      .listCategories(orgId)
      .then(setCategories)
      .catch((error: unknown) => {
        console.error('[POS] Failed to load categories:', error);
      });
  }, [orgId, round]);

  useEffect(() => {
    let alive = true;
    posApi
      .listProducts(orgId, { q: query || undefined, category_id: categoryId || undefined })
      .then(({ products: found }) => {
        if (alive) setProducts(found);
      })
      .catch((error: unknown) => {
        console.error('[POS] Failed to load products:', error);
        if (alive) setProducts((previous) => previous ?? []);
      });
    return () => {
      alive = false;
    };
  }, [orgId, query, categoryId, round]);

  const categoryName = (id: string | null) =>
    categories.find((entry) => entry.id === id)?.name ?? null;
  const filtered = query !== '' || categoryId !== '';

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <div className="flex flex-wrap items-center gap-2">
        <SearchBox
          className="min-w-[14rem] flex-1"

          aria-label="Search products"
          placeholder="Search products..."

          value={text}
          onChange={setText}
        />
        {manage && (
          <>
            <button
              type="button"
              className="inline-flex items-center gap-1 rounded-md border px-3 py-2 text-sm"
              onClick={() => {
                setManaging(true);
              }}
            >
              <Tags className="h-4 w-4" aria-hidden />
              Manage Categories
            </button>
            <AddButton
              label="Add Product"
              onClick={() => {
                setEditing('new');
              }}
            />
          </>
        )}
      </div>
      <CategoryChips categories={categories} value={categoryId} onChange={setCategoryId} />
      {products !== null && (
        <p className="text-sm text-muted-foreground">
          {`${String(products.length)} ${products.length === 1 ? 'product' : 'products'}`}
        </p>
      )}
      {products === null ? (
        <p className="text-sm text-muted-foreground">Loading products...</p>
      ) : products.length === 0 ? (
        filtered ? (
          <p className="py-10 text-center text-sm text-muted-foreground">
            No products match your filters
          </p>
        ) : (
          <div className="flex flex-col items-center gap-3 py-10 text-center text-sm text-muted-foreground">
            <Package className="h-10 w-10" aria-hidden />
            <p>No products yet. Add your first product to get started.</p>
            {manage && (
              <button
                type="button"
                className="rounded-md bg-primary px-3 py-2 text-primary-foreground"
                onClick={() => {
                  setEditing('new');
                }}
              >
                Add Product
              </button>
            )}
          </div>
        )
      ) : (
        <VirtualTiles
          items={products}
          keyOf={(product) => product.id}
          minTileWidth={280}
          tileHeight={104}
          gap={12}
          maxColumns={4}
          role="list"
          aria-label="Products"
          renderTile={(product) => (
            <div
              role="listitem"
              className="group relative flex h-full min-w-0 gap-3 overflow-hidden rounded-lg border bg-card p-3"
              aria-label={product.name}
            >
              {product.image_url ? (
                <img src={product.image_url} alt="" className="h-14 w-14 rounded object-cover" />
              ) : (
                <div className="flex h-14 w-14 items-center justify-center rounded bg-muted">
                  <Package className="h-6 w-6 text-muted-foreground" aria-hidden />
                </div>
              )}
              <div className="flex min-w-0 flex-1 flex-col text-sm">
                <span className="truncate font-medium" title={product.name}>
                  {product.name}
                </span>
                <span>{formatMoney(product.unit_price, { currencyAfter: true })}</span>
                {product.sku && (
                  <span className="text-xs text-muted-foreground">{`SKU: ${product.sku}`}</span>
                )}
                {categoryName(product.category_id) && (
                  <span className="text-xs text-muted-foreground">
                    {categoryName(product.category_id)}
                  </span>
                )}
                {!product.is_active && (
                  <span className="text-xs font-medium text-red-600">Inactive</span>
                )}
              </div>
              {manage && (
                <div className="absolute right-2 top-2 flex gap-1 opacity-0 focus-within:opacity-100 group-hover:opacity-100">
                  <TileButton
                    label="Edit"
                    icon={Pencil}
                    onClick={() => {
                      setEditing(product);
                    }}
                  />
                  <TileButton
                    label="Delete"
                    icon={Trash2}
                    onClick={() => {
                      setRemoving(product);
                    }}
                  />
                </div>
              )}
            </div>
          )}
        />
      )}
      {editing !== null && (
        <ProductForm
          orgId={orgId}
          product={editing === 'new' ? null : editing}
          categories={categories}
          onCategoryCreated={(category) => {
            setCategories((list) => [...list, category]);
          }}
          onClose={() => {
            setEditing(null);
          }}
          onSaved={() => {
            setEditing(null);
            reload();
          }}
        />
      )}
      {removing !== null && (
        <DeactivateDialog
          orgId={orgId}
          product={removing}
          categoryName={categoryName(removing.category_id)}
          onClose={() => {
            setRemoving(null);
          }}
          onDone={reload}
        />
      )}
      {managing && (
        <CategoriesDialog
          orgId={orgId}
          categories={categories}
          onClose={() => {
            setManaging(false);
          }}
          onCreated={reload}
        />
      )}
    </div>
  );
}

/** A small icon button on a product's tile, named and titled by `label`. */
function TileButton({
  label,
  icon: Icon,
  onClick,
}: {
  label: string;
  icon: LucideIcon;
  onClick: () => void;
}) {
  return (
    <button
      type="button"
      className="rounded border bg-background p-1"
      aria-label={label}
      title={label}
      onClick={onClick}
    >
      <Icon className="h-3.5 w-3.5" aria-hidden />
    </button>
  );
}
