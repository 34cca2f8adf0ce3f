// The point-of-sale service's records as the screens use them. Amounts are numbers of currency
// units on the wire; the till turns them into whole minor units before adding anything up.

export type PaymentMethod = 'cash' | 'mpesa' | 'airtel_money' | 'tigo_pesa';

export interface Product {
  id: string;
  name: string;
  category_id: string | null;
  category_name?: string | null;
  sku: string | null;
  barcode: string | null;
  unit_price: number;
  cost_price: number | null;
  unit: string;
  description: string | null;
  image_url: string | null;
  is_active: boolean;
}

export interface Category {
  id: string;
  name: string;
}

export interface Location {
  id: string;
  name: string;
  address?: string | null;
  is_warehouse: boolean;
  is_active: boolean;
  is_default: boolean;
}

export type FeatureFlag =
  | 'barcode_scanning'
  | 'batch_expiry_tracking'
  | 'multi_branch'
  | 'customer_loyalty'
  | 'advanced_reporting'
  | 'thermal_printing'
  | 'allow_negative_stock'
  | 'transfer_requires_acceptance';

export interface PosConfig {
  mode: 'simple' | 'full';
  currency: string;
  /** A fraction such as 0.18; it may arrive as numeric text. */
  tax_rate: number | string;
  tax_inclusive?: boolean;
  features: Partial<Record<FeatureFlag, boolean>>;
}

export type PosRole = 'admin' | 'supervisor' | 'inventory_manager' | 'cashier';

export interface StaffMember {
  user_id: string;
  display_name: string;
  username: string;
  pos_role?: PosRole;
  is_custom: boolean;
  permissions: string[];
  location_ids: string[];
}

export interface SaleRequest {
  items: { product_id: string; quantity: number; discount_amount?: number }[];
  payments: { method: PaymentMethod; amount: number }[];
  location_id?: string;
}

export interface Sale {
  id: string;
  receipt_number: string;
  total: number;
}

export interface Receipt {
  org_name: string;
  receipt_number: string;
  cashier_name: string | null;
  created_at: string;
  items: { name: string; unit_price: number; quantity: number; discount: number; total: number }[];
  subtotal: number;
  discount_amount: number;
  total: number;
  /** The rate and rule the sale was taxed by, as the service recorded them. */
  tax_rate?: number;
  tax_inclusive?: boolean;
  payments: { method: string; amount: number }[];
}

export interface Balance {
  product_id: string;
  product_name: string;
  sku: string | null;
  location_id: string;
  quantity: number;
  unit: string;
  low_stock_threshold: number;
}

export interface StockTransaction {
  id: string;
  created_at: string;
  product_name: string;
  location_name: string;
  tx_type: 'stock_in' | 'stock_out';
  quantity: number;
  reference_type: string;
  created_by_name: string | null;
  notes: string | null;
}

export interface Transfer {
  id: string;
  from_location_id: string;
  to_location_id: string;
  status: 'pending' | 'completed' | 'cancelled';
  notes: string | null;
  created_at: string;
  created_by: string;
  created_by_name?: string | null;
  completed_at: string | null;
  item_count?: number | null;
}

export interface TransferItem {
  id: string;
  product_id: string;
  product_name?: string;
  quantity: number;
}

export interface Discrepancy {
  id: string;
  transfer_id: string;
  product_id: string;
  product_name: string;
  quantity_sent: number;
  quantity_received: number;
  discrepancy: number;
  reason: string | null;
  status: 'unresolved' | 'resolved';
  created_at: string;
  resolved_at: string | null;
  resolved_by: string | null;
  resolution_notes: string | null;
  transfer?: (Transfer & { from_location_name?: string; to_location_name?: string }) | null;
}

export interface Dashboard {
  summary: {
    total_revenue: number;
    total_sales: number;
    average_sale: number;
    items_sold: number;
    top_product: { name: string; quantity: number } | null;
    low_stock_count: number;
  };
  revenue_by_day: { date: string; revenue: number; sales_count: number; items_sold: number }[];
  sales_by_payment_method: { method: string; amount: number }[];
  top_products: { product_name: string; revenue: number; quantity: number }[];
  branch_comparison: {
    location_id: string;
    location_name: string;
    revenue: number;
    sales_count: number;
    items_sold: number;
    average_sale: number;
  }[];
}

export type ReportRow = Record<string, unknown>;

export interface ReportQuery {
  from?: string;
  to?: string;
  location_id?: string;
  method?: string;
  status?: string;
  tx_type?: string;
  low_stock?: 'true';
  limit?: string;
  offset?: string;
}
