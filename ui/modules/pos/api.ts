import { pathOf, posClient, queryString, type ModuleClient } from '../shared/moduleClient';
import type {
  Balance,
  Category,
  Dashboard,
  Discrepancy,
  Location,
  PosConfig,
  Product,
  Receipt,
  ReportQuery,
  ReportRow,
  Sale,
  SaleRequest,
  StaffMember,
  StockTransaction,
  Transfer,
  TransferItem,
} from './types';

type Filters = Record<string, string | number | boolean | undefined>;

export interface ProductFields {
  name: string;
  category_id: string | null;
  unit_price: number;
  cost_price: number | null;
  sku: string | null;
  barcode: string | null;
  unit: string;
  description: string | null;
  image_url: string | null;
  is_active?: boolean;
}

export interface MoveItem {
  product_id: string;
  quantity: number;
  notes?: string;
}

export interface LocationFields {
  name: string;
  address?: string;
  is_warehouse: boolean;
  is_active?: boolean;
}

const list = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

/** The point-of-sale service's calls, each scoped by organisation. */
export function createPosApi(client: ModuleClient = posClient) {
  const get = async <T>(orgId: string, path: string) => (await client.get<T>(orgId, path)) as T;
  const send = async <T>(orgId: string, method: 'POST' | 'PUT', path: string, body?: unknown) =>
    (await (method === 'POST'
      ? client.post<T>(orgId, path, body)
      : client.put<T>(orgId, path, body))) as T;
  const report =
    (name: string) =>
    async (orgId: string, query: ReportQuery): Promise<{ rows: ReportRow[]; total: number }> => {
      const answer = await get<{ rows?: unknown; total?: unknown }>(
        orgId,
        `/reports/${name}${queryString({ ...query })}`,
      );
      return { rows: list<ReportRow>(answer.rows), total: Number(answer.total) || 0 };
    };

  return {
    getConfig: (orgId: string) => get<PosConfig>(orgId, '/config'),
    updateConfig: (orgId: string, config: PosConfig) =>
      send<PosConfig>(orgId, 'PUT', '/config', config),
    listCategories: async (orgId: string) => list<Category>(await get(orgId, '/categories')),
    createCategory: (orgId: string, name: string) =>
      send<Category>(orgId, 'POST', '/categories', { name }),
    listProducts: async (
      orgId: string,
      filters: { q?: string; active_only?: boolean; category_id?: string; limit?: number } = {},
    ) => {
      const answer = await get<{ products?: unknown; total?: unknown }>(
        orgId,
        `/products${queryString(filters)}`,
      );
      return { products: list<Product>(answer.products), total: Number(answer.total) || 0 };
    },
    getProduct: (orgId: string, id: string) => get<Product>(orgId, pathOf`/products/${id}`),
    createProduct: (orgId: string, fields: ProductFields) =>
      send<Product>(orgId, 'POST', '/products', fields),
    updateProduct: (orgId: string, id: string, fields: ProductFields | { is_active: boolean }) =>
      send<Product>(orgId, 'PUT', pathOf`/products/${id}`, fields),
    deleteProduct: (orgId: string, id: string) => client.delete(orgId, pathOf`/products/${id}`),
    getProductByBarcode: (orgId: string, code: string) =>
      get<Product>(orgId, pathOf`/products/barcode/${code}`),
    createSale: (orgId: string, sale: SaleRequest) =>
      send<{ sale: Sale }>(orgId, 'POST', '/sales', sale),
    listSales: (orgId: string, filters: Filters = {}) =>
      get<{ sales: Sale[]; total: number }>(orgId, `/sales${queryString(filters)}`),
    getSale: (orgId: string, id: string) => get<unknown>(orgId, pathOf`/sales/${id}`),
    voidSale: (orgId: string, id: string) => send(orgId, 'POST', pathOf`/sales/${id}/void`),
    getReceipt: (orgId: string, saleId: string) =>
      get<Receipt>(orgId, pathOf`/sales/${saleId}/receipt`),
    listLocations: async (orgId: string) =>
      list<Location>(await get(orgId, '/inventory/locations')),
    createLocation: (orgId: string, fields: LocationFields) =>
      send<Location>(orgId, 'POST', '/inventory/locations', fields),
    updateLocation: (orgId: string, id: string, fields: LocationFields) =>
      send<Location>(orgId, 'PUT', pathOf`/inventory/locations/${id}`, fields),
    getBalances: async (
      orgId: string,
      filters: { location_id?: string; product_id?: string; low_stock?: boolean } = {},
    ) => {
      const answer = await get<{ balances?: unknown }>(
        orgId,
        `/inventory/balance${queryString(filters)}`,
      );
      return list<Balance>(answer.balances);
    },
    listStaff: async (orgId: string) => {
      const answer = await get<{ staff?: unknown }>(orgId, '/pos/staff');
      return list<StaffMember>(answer.staff);
    },
    setStaffPermissions: (
      orgId: string,
      userId: string,
      body: { permissions: string[]; location_ids: string[] },
    ) => send(orgId, 'PUT', pathOf`/pos/staff/${userId}`, body),
    removeStaffAccess: (orgId: string, userId: string) =>
      client.delete(orgId, pathOf`/pos/staff/${userId}`),
    stockIn: (
      orgId: string,
      body: { location_id: string; reference_type: string; items: MoveItem[] },
    ) => send(orgId, 'POST', '/inventory/stock-in', body),
    stockOut: (
      orgId: string,
      body: { location_id: string; reference_type: string; items: MoveItem[] },
    ) => send(orgId, 'POST', '/inventory/stock-out', body),
    adjustStock: (
      orgId: string,
      body: {
        location_id: string;
        items: { product_id: string; new_quantity: number; reason: string }[];
      },
    ) => send(orgId, 'POST', '/inventory/adjust', body),
    recomputeBalances: (orgId: string) => send(orgId, 'POST', '/inventory/recompute'),
    getHistory: async (orgId: string, filters: Filters) => {
      const answer = await get<{ transactions?: unknown; total?: unknown }>(
        orgId,
        `/inventory/history${queryString(filters, { dropEmpty: true })}`,
      );
      return {
        transactions: list<StockTransaction>(answer.transactions),
        total: Number(answer.total) || 0,
      };
    },
    createTransfer: (
      orgId: string,
      body: {
        from_location_id: string;
        to_location_id: string;
        notes?: string;
        items: { product_id: string; quantity: number }[];
      },
    ) => send<Transfer>(orgId, 'POST', '/inventory/transfers', body),
    listTransfers: async (orgId: string, filters: { limit?: number; status?: string } = {}) => {
      const answer = await get<{ transfers?: unknown; total?: unknown }>(
        orgId,
        `/inventory/transfers${queryString(filters, { dropEmpty: true })}`,
      );
      return { transfers: list<Transfer>(answer.transfers), total: Number(answer.total) || 0 };
    },
    getTransfer: (orgId: string, id: string) =>
      get<{
        transfer: Transfer & { from_location_name?: string; to_location_name?: string };
        items: TransferItem[];
      }>(orgId, pathOf`/inventory/transfers/${id}`),
    acceptTransfer: (
      orgId: string,
      id: string,
      body: {
        items: { transfer_item_id: string; quantity_received: number; reason?: string }[];
        notes?: string;
      },
    ) => send(orgId, 'POST', pathOf`/inventory/transfers/${id}/accept`, body),
    cancelTransfer: (orgId: string, id: string) =>
      send(orgId, 'POST', pathOf`/inventory/transfers/${id}/cancel`),
    listDiscrepancies: async (orgId: string, status?: string) => {
      const answer = await get<{ discrepancies?: unknown }>(
        orgId,
        `/inventory/transfers/discrepancies${queryString({ status })}`,
      );
      return list<Discrepancy>(answer.discrepancies);
    },
    resolveDiscrepancy: (orgId: string, transferId: string, id: string, notes: string) =>
      send(orgId, 'POST', pathOf`/inventory/transfers/${transferId}/discrepancies/${id}/resolve`, {
        notes,
      }),
    getDashboard: (orgId: string, query: { from: string; to: string; location_id?: string }) =>
      get<Dashboard>(orgId, `/reports/dashboard${queryString(query)}`),
    getSalesReport: report('sales'),
    getProductSalesReport: report('product-sales'),
    getPaymentReport: report('payments'),
    getInventoryReport: report('inventory'),
    getStockMovementReport: report('stock-movements'),
    getCashierPerformance: report('cashier-performance'),
  };
}

export type PosApi = ReturnType<typeof createPosApi>;
export const posApi = createPosApi();
