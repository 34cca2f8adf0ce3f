import { useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { FormActions } from '../../../core/components/FormActions';
import { Switch } from '../../../core/components/Switch';
import { posApi, type ProductFields } from '../api';
import { UNITS, readAmount } from '../inputs';
import type { Category, Product } from '../types';
import { ChoiceBox } from './ChoiceBox';
import { failureText } from '../../shared/formStyles';

interface Props {
  orgId: string;
  product: Product | null;
  categories: readonly Category[];
  onCategoryCreated: (category: Category) => void;
  onClose: () => void;
  onSaved: () => void;
}

const field = 'w-full rounded-md border bg-background px-3 py-2 text-sm';
const orNull = (text: string) => (text.trim() === '' ? null : text.trim());

function readPicture(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      if (typeof reader.result === 'string') resolve(reader.result);
      else reject(new Error('The picture could not be read.'));
    };
    reader.onerror = () => {
      reject(new Error('The picture could not be read.'));
    };
    reader.readAsDataURL(file);
  });
}

/** The product form: the problem with the first bad field, else the saved product. */
function validateProduct(values: { name: string; price: string; cost: string }): string | null {
  if (values.name.trim() === '') return 'Product name is required';
  const price = readAmount(values.price, 'Unit price');
  if (price.error !== undefined) return price.error;
  if (values.cost.trim() !== '') {
    const cost = readAmount(values.cost, 'Cost price', true);
    if (cost.error !== undefined) return cost.error;
  }
  return null;
}

/** "Add Product" or "Edit Product". */
export function ProductForm({
  orgId,
  product,
  categories,
  onCategoryCreated,
  onClose,
  onSaved,
}: Props) {
  const [name, setName] = useState(product?.name ?? '');
  const [categoryId, setCategoryId] = useState(product?.category_id ?? '');
  const [price, setPrice] = useState(product ? String(product.unit_price) : '');
  const [cost, setCost] = useState(product?.cost_price == null ? '' : String(product.cost_price));
  const [sku, setSku] = useState(product?.sku ?? '');
  const [barcode, setBarcode] = useState(product?.barcode ?? '');
  const [unit, setUnit] = useState(product?.unit ?? 'pcs');
  const [description, setDescription] = useState(product?.description ?? '');
  const [image, setImage] = useState(product?.image_url ?? '');
  const [active, setActive] = useState(product?.is_active ?? true);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const categoryName = categories.find((entry) => entry.id === categoryId)?.name ?? 'No category';

  const createCategory = (typed: string) => {
    posApi
      .createCategory(orgId, typed)
      .then((category) => {
        onCategoryCreated(category);
        setCategoryId(category.id);
      })
      .catch((reason: unknown) => {
        setError(failureText(reason, 'Failed to create category'));
      });
  };

  const save = () => {
    const problem = validateProduct({ name, price, cost });
    if (problem !== null) {
      setError(problem);
      return;
    }
    const fields: ProductFields = {
      name: name.trim(),
      category_id: categoryId || null,
      unit_price: readAmount(price, 'Unit price').value ?? 0,
      cost_price: cost.trim() === '' ? null : (readAmount(cost, 'Cost price', true).value ?? null),
      sku: orNull(sku),
      barcode: orNull(barcode),
      unit,
      description: orNull(description),
      image_url: orNull(image),
      ...(product !== null ? { is_active: active } : {}),
    };
    setBusy(true);
    setError(null);
    (product === null
      ? posApi.createProduct(orgId, fields)
      : posApi.updateProduct(orgId, product.id, fields)
    )
      .then(onSaved)
      .catch((reason: unknown) => {
        setError(failureText(reason, 'Failed to save product'));
      })
      .finally(() => {
        setBusy(false);
      });
  };

  const text = (
    id: string,
    label: string,
    value: string,
    set: (value: string) => void,
    extra = {},
  ) => (
    <div className="flex flex-col gap-1">
      <label htmlFor={id} className="text-sm font-medium">
        {label}
      </label>
      <input
        id={id}
        className={field}
        value={value}
        onChange={(event) => {
          set(event.target.value);
        }}
        {...extra}
      />
    </div>
  );

  return (
    <DialogFrame title={product === null ? 'Add Product' : 'Edit Product'} onClose={onClose}>
      <div className="flex max-h-[65vh] flex-col gap-3 overflow-auto pr-1">
        {text('pos-product-name', 'Name', name, setName)}
        <div className="flex flex-col gap-1">
          <span className="text-sm font-medium">Category</span>
          <ChoiceBox
            label="Category"
            value={categoryName}
            options={[
              { value: '', label: 'No category' },
              ...categories.map((entry) => ({ value: entry.id, label: entry.name })),
            ]}
            onChoose={setCategoryId}
            emptyText="No categories found"
            extra={(typed) =>
              typed !== '' &&
              !categories.some((entry) => entry.name.toLowerCase() === typed.toLowerCase())
                ? {
                    label: `+ Create "${typed}"`,
                    run: () => {
                      createCategory(typed);
                    },
                  }
                : null
            }
          />
        </div>
        <div className="grid grid-cols-2 gap-3">
          {text('pos-product-price', 'Unit Price (TZS)', price, setPrice, { inputMode: 'decimal' })}
          {text('pos-product-cost', 'Cost Price (TZS)', cost, setCost, { inputMode: 'decimal' })}
          {text('pos-product-sku', 'SKU', sku, setSku)}
          {text('pos-product-barcode', 'Barcode', barcode, setBarcode)}
        </div>
        <div className="flex flex-col gap-1">
          <span className="text-sm font-medium">Unit</span>
          <ChoiceBox
            label="Unit"
            value={unit}
            options={UNITS.map((entry) => ({ value: entry, label: entry }))}
            onChoose={setUnit}
            emptyText="No matching unit"
          />
        </div>
        <div className="flex flex-col gap-1">
          <label htmlFor="pos-product-description" className="text-sm font-medium">
            Description
          </label>
          <textarea
            id="pos-product-description"
            className={field}
            rows={2}
            value={description}
            onChange={(event) => {
              setDescription(event.target.value);
            }}
          />
        </div>
        <div className="flex flex-col gap-1">
          <span className="text-sm font-medium">Product Image</span>
          <input
            type="file"
            aria-label="Product image file"
            accept="image/jpeg,image/png,image/webp"
            className="text-sm"
            onChange={(event) => {
              const file = event.target.files?.[0];
              if (file === undefined) return;
              readPicture(file)
                .then(setImage)
                .catch((reason: unknown) => {
                  setError(reason instanceof Error ? reason.message : String(reason));
                });
            }}
          />
          <span className="text-xs text-muted-foreground">JPG, PNG up to 5MB</span>
          {text(
            'pos-product-image',
            'or paste URL',
            image.startsWith('data:') ? '' : image,
            setImage,
          )}
        </div>
        {product !== null && (
          <label className="flex items-center justify-between text-sm font-medium">
            Active
            <Switch checked={active} label="Active" onChange={setActive} />
          </label>
        )}
      </div>
      <FormActions
        error={error}
        onCancel={onClose}
        confirmLabel={busy ? 'Saving...' : 'Save'}
        confirmDisabled={busy}
        onConfirm={save}
      />
    </DialogFrame>
  );
}
