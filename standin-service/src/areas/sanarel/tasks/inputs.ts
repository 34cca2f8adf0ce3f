import { z } from 'zod';
import * as field from '../../../core/fields.ts';
import { TASK_STATUSES } from './records.ts';

// What the task routes accept.

export const MAX_NAME = 200;
export const MAX_DESCRIPTION = 5000;
export const MAX_COMMENT = 20_000;
/** Board positions past this are clamped to the column's end anyway. */
const MAX_POSITION = 1_000_000;

const status = () => field.oneOf(TASK_STATUSES);
const optionalId = () => field.blankless(field.id());

const taskName = () =>
  z
    .string({ error: 'must be text' })
    .trim()
    .min(1, 'must not be empty')
    .max(MAX_NAME, `must be at most ${MAX_NAME} characters long`);

const machineIds = () =>
  z
    .array(field.id(), { error: 'must be a list of installation ids' })
    .max(100, 'must list at most 100 installations');

const nullableText = (max: number) =>
  z.string({ error: 'must be text' }).trim().max(max, `must be at most ${max} characters long`);

const coordinate = (limit: number) =>
  z
    .number({ error: 'must be a number' })
    .min(-limit, `must be between -${limit} and ${limit}`)
    .max(limit, `must be between -${limit} and ${limit}`);

/** The installation form as kept with a task (the same values as a new installation). */
export const FormData = z.object({
  customer_id: nullableText(200).nullable().optional(),
  machine_id: nullableText(200).nullable().optional(),
  facility_id: nullableText(200).nullable().optional(),
  latitude: coordinate(90).nullable().optional(),
  longitude: coordinate(180).nullable().optional(),
  installation_date: nullableText(40).nullable().optional(),
  status: nullableText(40).nullable().optional(),
  department: nullableText(200).nullable().optional(),
  warranty_status: nullableText(40).nullable().optional(),
  warranty_start_date: nullableText(40).nullable().optional(),
  warranty_period: z
    .number({ error: 'must be a number' })
    .int('must be a whole number of months')
    .min(0, 'must be 0 or more')
    .max(600, 'must be at most 600 months')
    .nullable()
    .optional(),
  report_text: nullableText(200_000).nullable().optional(),
});

export const CreateTaskBody = z.object({
  name: taskName(),
  description: field.clearableText(MAX_DESCRIPTION),
  category_id: optionalId(),
  assignee_id: optionalId(),
  facility_machine_ids: machineIds().optional(),
});

export const UpdateTaskBody = z.object({
  name: taskName().optional(),
  description: field.clearableText(MAX_DESCRIPTION),
  status: status().optional(),
  assignee_id: optionalId(),
  form_data: FormData.nullable().optional(),
  facility_machine_ids: machineIds().optional(),
});

const unlessBlank = <T extends z.ZodType>(schema: T) =>
  z.preprocess((value) => (value === '' || value === null ? undefined : value), schema.optional());

export const ListTasksQuery = field.pageQuery(20, 200).extend({
  status: unlessBlank(status()),
  category_id: unlessBlank(field.id()),
});

export const ReorderBody = z.object({
  task_id: field.id(),
  status: status(),
  position: z
    .number({ error: 'must be a number' })
    .int('must be a whole number')
    .transform((value) => Math.min(Math.max(value, 0), MAX_POSITION)),
});

export const BulkDeleteBody = z.object({
  task_ids: z
    .array(field.id(), { error: 'must be a list of task ids' })
    .min(1, 'must name at least one task')
    .max(500, 'must name at most 500 tasks'),
});

export const CommentBody = z.object({
  comment: z
    .string({ error: 'must be text' })
    .max(MAX_COMMENT, `must be at most ${MAX_COMMENT} characters long`),
});

export const DecisionBody = z.object({
  status: field.oneOf(['APPROVED', 'REJECTED']),
  comments: field.clearableText(2000),
  /** The step the caller saw pending; a decision on a step already decided is refused. */
  step_id: optionalId(),
});

export const CategoryBody = z.object({
  name: field.text(100),
  code: field.blankless(
    z
      .string()
      .trim()
      .max(50, 'must be at most 50 characters long')
      .transform((value) => value.toUpperCase()),
  ),
});

export const RenameCategoryBody = z.object({ name: field.text(100) });

export const ApprovalConfigBody = z.object({
  is_enabled: z.boolean({ error: 'must be true or false' }),
  steps: z
    .array(
      z.object({
        role_name: field.text(100),
        step_order: z.number().int().min(1).optional(),
        is_required: z.boolean({ error: 'must be true or false' }).default(true),
      }),
      { error: 'must be a list of steps' },
    )
    .max(20, 'must have at most 20 steps'),
});
