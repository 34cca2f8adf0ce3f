import { ChevronDown } from 'lucide-react';
import { useCallback, useEffect, useRef, useState, type Dispatch } from 'react';
import { posApi } from '../api';
import type { CartAction, CartLine } from '../cart';
import { LOCATION_ALERT, TILL_KEYS, tillAction } from '../keys';
import { initialLocation, storeLocation, storedLocation, usableLocations } from '../location';
import type { PosScreenProps } from '../screen';
import type { Location, Product } from '../types';
import { CartPanel } from './CartPanel';
import { LocationPicker } from './LocationPicker';
import { PaymentDialog } from './PaymentDialog';
import { ProductGrid } from './ProductGrid';
import { ProductSearch } from './ProductSearch';
import { ReceiptView } from './ReceiptView';
import { amountDue, saleRequest, useSale, useTaxRule, type Outcome } from './useTill';
import { useStock } from './useStock';

interface Props extends PosScreenProps {
  cart: CartLine[];
  dispatch: Dispatch<CartAction>;
}

/** The till: search and grid, the cart, payment, receipt, all driven from the keyboard too. */
export function Checkout(props: Props) {
  const { orgId, userId, assignedLocations, cart, dispatch } = props;
  const rule = useTaxRule(orgId);
  const [locations, setLocations] = useState<Location[] | null>(null);
  const [locationId, setLocationId] = useState<string | null>(null);
  const [picking, setPicking] = useState(false);
  const [paying, setPaying] = useState(false);
  const [outcome, setOutcome] = useState<Outcome | null>(null);
  const search = useRef<HTMLInputElement>(null);
  const stock = useStock(orgId, locationId);
  const reloadStock = stock.reload;

  useEffect(() => {
    let alive = true;
    posApi
      .listLocations(orgId)
      .then((all) => {
        if (!alive) return;
        const usable = usableLocations(
          all.filter((location) => location.is_active),
          assignedLocations,
        );
        setLocations(usable);
        const chosen = initialLocation(usable, storedLocation(orgId, userId));
        if (chosen !== null) {
          storeLocation(orgId, userId, chosen);
          setLocationId(chosen);
        } else if (usable.length > 1) {
          setPicking(true);
        }
      })
      .catch((error: unknown) => {
        console.error('[POS] Failed to load locations:', error);
        if (alive) setLocations([]);
      });
    return () => {
      alive = false;
    };
  }, [orgId, userId, assignedLocations]);

  const onSold = useCallback(
    (result: Outcome) => {
      dispatch({ type: 'clear' });
      setPaying(false);
      setOutcome(result);
      reloadStock();
    },
    [dispatch, reloadStock],
  );
  const { sell, sending, inFlight } = useSale(orgId, onSold);

  // The key handler reads the latest state through a ref, so it is installed once.
  const latest = useRef({ cart, locationId, paying, outcome, rule });
  useEffect(() => {
    latest.current = { cart, locationId, paying, outcome, rule };
  });
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!TILL_KEYS.has(event.key) && event.key !== 'Escape') return;
      if (TILL_KEYS.has(event.key)) event.preventDefault();
      const state = latest.current;
      const action = tillAction(event.key, {
        cartEmpty: state.cart.length === 0,
        inFlight: inFlight.current,
        hasLocation: state.locationId !== null,
        paymentOpen: state.paying,
        receiptShown: state.outcome !== null,
      });
      switch (action) {
        case 'focus-search':
          search.current?.focus();
          break;
        case 'open-payment':
          setPaying(true);
          break;
        case 'need-location':
          window.alert(LOCATION_ALERT);
          break;
        case 'quick-cash':
          sell(saleRequest(state.cart, state.rule, 'cash', state.locationId)).catch(
            (error: unknown) => {
              console.error('[POS] Quick cash sale failed:', error);
            },
          );
          break;
        case 'clear-cart':
          dispatch({ type: 'clear' });
          break;
        case 'close-receipt':
          setOutcome(null);
          break;
        case 'close-payment':
          setPaying(false);
          break;
        case null:
          break;
      }
    };
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('keydown', onKey);
    };
  }, [dispatch, sell, inFlight]);

  const addToCart = useCallback(
    (product: Product) => {
      dispatch({ type: 'add', product });
    },
    [dispatch],
  );
  const location = locations?.find((entry) => entry.id === locationId) ?? null;
  const choose = (id: string) => {
    storeLocation(orgId, userId, id);
    setLocationId(id);
    setPicking(false);
  };

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <div
        role="status"
        aria-label="Till status"
        className="flex flex-wrap items-center gap-3 rounded-md border bg-muted/40 px-3 py-1.5 text-xs"
      >
        <span className="inline-flex items-center gap-1 text-green-600">
          <span className="h-2 w-2 rounded-full bg-green-500" aria-hidden />
          Online
        </span>
        {locations === null ? (
          <span>Loading...</span>
        ) : location === null ? (
          <button
            type="button"
            className="underline"
            onClick={() => {
              setPicking(true);
            }}
          >
            No location selected
          </button>
        ) : locations.length > 1 ? (
          <button
            type="button"
            className="inline-flex items-center gap-1 font-medium"
            onClick={() => {
              setPicking(true);
            }}
          >
            {location.name}
            <ChevronDown className="h-3 w-3" aria-hidden />
          </button>
        ) : (
          <span className="font-medium">{location.name}</span>
        )}
        <span className="ml-auto flex gap-3 text-muted-foreground">
          <span>F1 Search</span>
          <span>F2 Pay</span>
          <span>F5 Quick Cash</span>
          <span>F8 Clear</span>
        </span>
      </div>
      <div className="grid min-h-0 flex-1 gap-4 lg:grid-cols-[1fr_22rem]">
        <div className="flex min-h-0 flex-col gap-3">
          <ProductSearch ref={search} orgId={orgId} stock={stock.quantities} onPick={addToCart} />
          <ProductGrid orgId={orgId} stock={stock.quantities} onPick={addToCart} />
        </div>
        <CartPanel
          cart={cart}
          rule={rule}
          dispatch={dispatch}
          busy={sending}
          onPay={() => {
            if (cart.length === 0 || inFlight.current) return;
            if (locationId === null) window.alert(LOCATION_ALERT);
            else setPaying(true);
          }}
        />
      </div>
      {picking && locations !== null && (
        <LocationPicker
          locations={locations}
          current={location}
          onChoose={choose}
          onClose={() => {
            setPicking(false);
          }}
        />
      )}
      {paying && (
        <PaymentDialog
          due={amountDue(cart, rule)}
          sending={sending}
          onConfirm={(method) => sell(saleRequest(cart, rule, method, locationId))}
          onClose={() => {
            if (!inFlight.current) setPaying(false);
          }}
        />
      )}
      {outcome !== null && (
        <ReceiptView
          outcome={outcome}
          fallbackRule={rule}
          onClose={() => {
            setOutcome(null);
          }}
        />
      )}
    </div>
  );
}
