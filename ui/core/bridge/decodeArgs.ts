import {
  COMMANDS,
  I32_MAX,
  I32_MIN,
  OPENER_OPEN_URL_COMMAND,
  RECORD_FIELDS,
  SHELL_COMMAND_PREFIX,
  isCommandName,
  type ArgumentSpec,
  type FieldKind,
  type RecordName,
} from './commandTable';

/**
 * Checks one call the way the host dispatches it and returns the host's rejection text, or null
 * when the call would reach the command. The wording after "invalid args ...: " is this
 * checker's own; everything before it is the host's exact text.
 */
export function rejectionForCall(command: string, args: unknown): string | null {
  if (command.startsWith(SHELL_COMMAND_PREFIX)) {
    return command === OPENER_OPEN_URL_COMMAND ? null : `Command ${command} not allowed by ACL`;
  }
  if (!isCommandName(command)) return `Command ${command} not found`;

  const given = isPlainObject(args) ? args : {};
  const specs: Record<string, ArgumentSpec> = COMMANDS[command];
  for (const [key, spec] of Object.entries(specs)) {
    const value = Object.hasOwn(given, key) ? given[key] : undefined;
    if (value === undefined || (value === null && spec.optional)) {
      if (spec.optional) continue;
      return `command ${command} missing required key ${key}`;
    }
    const problem = describeMismatch(spec.kind, value);
    if (problem !== null) return `invalid args \`${key}\` for command \`${command}\`: ${problem}`;
  }
  return null;
}

function describeMismatch(kind: ArgumentSpec['kind'], value: unknown): string | null {
  if (kind === 'string') return fieldMismatch('string', value);
  if (kind === 'boolean') {
    return typeof value === 'boolean'
      ? null
      : `invalid type: ${describeValue(value)}, expected a boolean`;
  }
  return recordMismatch(kind, value);
}

function recordMismatch(record: RecordName, value: unknown): string | null {
  if (!isPlainObject(value))
    return `invalid type: ${describeValue(value)}, expected struct ${record}`;
  const fields: Record<string, FieldKind> = RECORD_FIELDS[record];
  for (const [field, kind] of Object.entries(fields)) {
    if (!Object.hasOwn(value, field) || value[field] === undefined) {
      return `missing field \`${field}\``;
    }
    const problem = fieldMismatch(kind, value[field]);
    if (problem !== null) return `field \`${field}\`: ${problem}`;
  }
  return null;
}

function fieldMismatch(kind: FieldKind, value: unknown): string | null {
  if (kind === 'string') {
    return typeof value === 'string'
      ? null
      : `invalid type: ${describeValue(value)}, expected a string`;
  }
  if (typeof value !== 'number') {
    return `invalid type: ${describeValue(value)}, expected a 32-bit integer`;
  }
  if (!Number.isInteger(value) || value < I32_MIN || value > I32_MAX) {
    return `invalid value: ${describeValue(value)}, expected a 32-bit integer`;
  }
  return null;
}

const MAX_QUOTED_LENGTH = 40;

function describeValue(value: unknown): string {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'a sequence';
  switch (typeof value) {
    case 'string':
      return value.length > MAX_QUOTED_LENGTH
        ? `string "${value.slice(0, MAX_QUOTED_LENGTH)}..."`
        : `string "${value}"`;
    case 'number':
      return Number.isInteger(value)
        ? `integer ${String(value)}`
        : `floating point ${String(value)}`;
    case 'boolean':
      return `boolean ${String(value)}`;
    case 'object':
      return 'a map';
    default:
      return typeof value;
  }
}

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}
