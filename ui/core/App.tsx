import { SignedOutScreen } from './SignedOutScreen';

/** The root component: one window's interface. */
export function App() {
  return <SignedOutScreen />;
}
