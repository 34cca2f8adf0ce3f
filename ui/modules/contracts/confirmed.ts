/**
 * Asks `question` and, once the user agrees, runs `work`. A failure is logged as `failure` (what
 * was not done); the screen stays as it was.
 */
export async function runConfirmed(
  question: string,
  work: () => Promise<unknown>,
  failure: string,
): Promise<void> {
  if (!window.confirm(question)) return;
  try {
    await work();
  } catch (error) {
    console.error(`[Contracts] ${failure}:`, error);
  }
}
