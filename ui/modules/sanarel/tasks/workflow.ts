import type { WorkflowStep } from './types';

/** A step of the workflow editor before it is saved. */
export interface DraftStep {
  role_name: string;
  is_required: boolean;
}

/** The steps as saved: numbered 1, 2, 3 … in their shown order. */
export const numberedSteps = (steps: readonly DraftStep[]): WorkflowStep[] =>
  steps.map((step, index) => ({
    role_name: step.role_name,
    is_required: step.is_required,
    step_order: index + 1,
  }));
