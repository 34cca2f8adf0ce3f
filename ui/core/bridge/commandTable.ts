/**
 * The host's command table: every command name with its argument keys, as data. The typed
 * client derives its argument types from it and the stand-in bridge checks calls against it,
 * so the two cannot drift apart.
 */

/** Field types of the host's input records. `i32` is a 32-bit signed integer. */
export type FieldKind = 'string' | 'i32';

export const RECORD_FIELDS = {
  KeyEvent: { key: 'string', code: 'string', action: 'string' },
  MouseMoveEvent: { x: 'i32', y: 'i32' },
  MouseClickEvent: { button: 'string', action: 'string', x: 'i32', y: 'i32' },
  MouseScrollEvent: { dx: 'i32', dy: 'i32' },
} as const satisfies Record<string, Record<string, FieldKind>>;

export type RecordName = keyof typeof RECORD_FIELDS;

export interface ArgumentSpec {
  readonly kind: 'string' | 'boolean' | RecordName;
  readonly optional?: true;
}

const text = { kind: 'string' } as const;
const optionalText = { kind: 'string', optional: true } as const;

/** Argument keys in the order the host reads them. */
export const COMMANDS = {
  inject_key_event: { event: { kind: 'KeyEvent' } },
  inject_mouse_move: { event: { kind: 'MouseMoveEvent' } },
  inject_mouse_click: { event: { kind: 'MouseClickEvent' } },
  inject_mouse_scroll: { event: { kind: 'MouseScrollEvent' } },
  capture_screen_frame: {},
  get_screen_size: {},
  google_oauth_flow: {},
  is_biometric_available: {},
  is_biometric_enabled: {},
  enable_biometric: { token: text, userId: text, username: text },
  disable_biometric: {},
  authenticate_biometric: {},
  get_local_file_path: { attachmentId: text, fileName: text },
  download_file: { attachmentId: text, fileName: text, downloadUrl: text, authToken: text },
  open_file: { path: text },
  save_file_as: { sourcePath: text, defaultName: text },
  save_text_to_downloads: { content: text, filename: text },
  check_plugin_cache: { slug: text, version: text },
  download_plugin: { slug: text, version: text, bundleUrl: text },
  remove_plugin_cache: { slug: text, version: optionalText },
  open_new_window: { mode: text, sessionJson: optionalText },
  set_window_title: { title: text },
  bring_to_front: {},
  get_location: {},
  // Desktop integration beside the table above: starting the client when the user logs in.
  get_launch_at_login: {},
  set_launch_at_login: { enabled: { kind: 'boolean' } },
} as const satisfies Record<string, Record<string, ArgumentSpec>>;

export type CommandName = keyof typeof COMMANDS;

export const COMMAND_NAMES = Object.keys(COMMANDS) as CommandName[];

export function isCommandName(name: string): name is CommandName {
  return Object.hasOwn(COMMANDS, name);
}

/** The one command of the shell's own groups that pages are allowed to call. */
export const OPENER_OPEN_URL_COMMAND = 'plugin:opener|open_url';
export const SHELL_COMMAND_PREFIX = 'plugin:';

export const I32_MIN = -2147483648;
export const I32_MAX = 2147483647;

// ---- Types derived from the table ----

type FieldValue<K> = K extends 'i32' ? number : string;

type RecordShape<R extends RecordName> = {
  [F in keyof (typeof RECORD_FIELDS)[R]]: FieldValue<(typeof RECORD_FIELDS)[R][F]>;
};

/** A key press or release; `modifiers` travels along but the host does not read it. */
export type KeyEvent = RecordShape<'KeyEvent'> & { modifiers?: readonly string[] };
export type MouseMoveEvent = RecordShape<'MouseMoveEvent'>;
export type MouseClickEvent = RecordShape<'MouseClickEvent'>;
export type MouseScrollEvent = RecordShape<'MouseScrollEvent'>;

interface RecordTypes {
  KeyEvent: KeyEvent;
  MouseMoveEvent: MouseMoveEvent;
  MouseClickEvent: MouseClickEvent;
  MouseScrollEvent: MouseScrollEvent;
}

type ArgumentValue<S extends ArgumentSpec> = S['kind'] extends RecordName
  ? RecordTypes[S['kind']]
  : S['kind'] extends 'boolean'
    ? boolean
    : string;

type CommandSpec<C extends CommandName> = (typeof COMMANDS)[C];

type RequiredKeys<S> = {
  [K in keyof S]: S[K] extends { optional: true } ? never : K;
}[keyof S];

type Simplify<T> = { [K in keyof T]: T[K] } & {};

export type ArgsOf<C extends CommandName> = Simplify<
  {
    [K in RequiredKeys<CommandSpec<C>>]: CommandSpec<C>[K] extends ArgumentSpec
      ? ArgumentValue<CommandSpec<C>[K]>
      : never;
  } & {
    [
      K in Exclude<keyof CommandSpec<C>, RequiredKeys<CommandSpec<C>>>
    ]?: CommandSpec<C>[K] extends ArgumentSpec ? ArgumentValue<CommandSpec<C>[K]> | null : never;
  }
>;

/** Result of `google_oauth_flow`. */
export interface OAuthResult {
  access_token: string;
  refresh_token: string;
  /** Seconds. */
  expires_in: number;
  email: string;
  name: string;
}

/** Result of `authenticate_biometric`: the credentials kept in the keychain. */
export interface BiometricCredentials {
  token: string;
  user_id: string;
  username: string;
}

/** Result of `get_location`. */
export interface LocationResult {
  lat: number;
  lng: number;
  accuracy: string;
}

/** What each command settles with; `null` means no result, or nothing found where noted. */
interface CommandResults {
  inject_key_event: null;
  inject_mouse_move: null;
  inject_mouse_click: null;
  inject_mouse_scroll: null;
  /** Base64 of a JPEG image, without any prefix. */
  capture_screen_frame: string;
  get_screen_size: [width: number, height: number];
  google_oauth_flow: OAuthResult;
  is_biometric_available: boolean;
  is_biometric_enabled: boolean;
  enable_biometric: null;
  disable_biometric: null;
  authenticate_biometric: BiometricCredentials;
  /** Path of the cached file, or null when it is not cached. */
  get_local_file_path: string | null;
  download_file: string;
  open_file: null;
  save_file_as: string;
  save_text_to_downloads: string;
  /** Path of the cached bundle, or null when it is not cached. */
  check_plugin_cache: string | null;
  download_plugin: string;
  remove_plugin_cache: null;
  /** Label of the new window. */
  open_new_window: string;
  set_window_title: null;
  bring_to_front: null;
  get_location: LocationResult;
  /** Whether the client starts when the user logs in. */
  get_launch_at_login: boolean;
  /** The setting as it now stands. */
  set_launch_at_login: boolean;
}

export type ResultOf<C extends CommandName> = CommandResults[C];
