import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { hashPassword, newSixDigitCode, sha256, verifyPassword } from '../core/auth.ts';
import type { Area, ServiceContext } from '../core/context.ts';
import { HttpError, badRequest, conflict, notFound, parseInput } from '../core/errors.ts';
import * as field from '../core/fields.ts';
import { currentUser } from '../core/http.ts';
import {
  publicUser,
  userRecords,
  sameText,
  type PublicUser,
  type UserRecord,
} from '../core/users.ts';

// Registration, verification, sign-in, recovery, token renewal and the user's own profile.

export type CodePurpose = 'account_verification' | 'password_recovery' | 'email_change';

interface OneTimeCode {
  /** purpose + ":" + user id: a new code replaces the previous one of the same purpose. */
  id: string;
  user_id: string;
  purpose: CodePurpose;
  email: string;
  code_hash: string;
  expires_at: string;
  attempts: number;
}

const codes = (ctx: ServiceContext) => ctx.store.collection<OneTimeCode>('one_time_codes');
const WRONG_CODE = 'The code is incorrect or has expired. Request a new code and try again.';

const SUBJECTS: Record<CodePurpose, string> = {
  account_verification: 'Verify your Velmora account',
  password_recovery: 'Reset your Velmora password',
  email_change: 'Confirm your new e-mail address',
};

export function users(ctx: ServiceContext) {
  return userRecords(ctx.store);
}

export function findUserByEmail(ctx: ServiceContext, email: string): UserRecord | undefined {
  return users(ctx).first({ email });
}

export function findUserByUsername(ctx: ServiceContext, username: string): UserRecord | undefined {
  return users(ctx).first({ username });
}

const EMAIL_FORM = /^[^\s@]+@[^\s@]+$/;

/**
 * Sign-in takes a username or an e-mail address, so neither may stand for another account: a
 * username in the form of an e-mail address must be the account's own address, and no address
 * may be someone else's username.
 */
function requireDistinctNames(
  ctx: ServiceContext,
  input: { username?: string; email: string },
  self: string | null,
): void {
  if (input.username !== undefined && EMAIL_FORM.test(input.username)) {
    if (!sameText(input.username, input.email)) {
      throw badRequest(
        'A username in the form of an e-mail address must be your own e-mail address.',
      );
    }
  }
  const holder = findUserByUsername(ctx, input.email);
  if (holder && holder.id !== self) {
    throw conflict('This e-mail address is the username of another account.');
  }
}

/** Creates and "mails" a fresh code; any earlier code of the same purpose stops working. */
export function sendCode(
  ctx: ServiceContext,
  user: UserRecord,
  purpose: CodePurpose,
  email = user.email,
): void {
  const code = newSixDigitCode();
  codes(ctx).put({
    id: `${purpose}:${user.id}`,
    user_id: user.id,
    purpose,
    email,
    code_hash: sha256(code),
    expires_at: ctx.clock.iso(ctx.settings.codeTtlSeconds * 1000),
    attempts: 0,
  });
  const minutes = Math.round(ctx.settings.codeTtlSeconds / 60);
  ctx.outbox.send({
    to: email,
    purpose,
    subject: SUBJECTS[purpose],
    text: `Hello ${user.display_name}, your Velmora code is ${code}. It expires in ${minutes} minutes.`,
    code,
  });
}

/** Checks a code and uses it up; wrong guesses count, and too many void the code. */
function consumeCode(
  ctx: ServiceContext,
  user: UserRecord,
  purpose: CodePurpose,
  code: string,
): OneTimeCode {
  const stored = codes(ctx).get(`${purpose}:${user.id}`);
  if (!stored || Date.parse(stored.expires_at) <= ctx.clock.now()) throw badRequest(WRONG_CODE);
  if (stored.code_hash !== sha256(code)) {
    const attempts = stored.attempts + 1;
    if (attempts >= ctx.settings.codeMaxAttempts) codes(ctx).delete(stored.id);
    else codes(ctx).update(stored.id, { attempts });
    throw badRequest(WRONG_CODE);
  }
  codes(ctx).delete(stored.id);
  return stored;
}

export async function createUser(
  ctx: ServiceContext,
  input: {
    username: string;
    display_name: string;
    email: string;
    password: string;
    verified?: boolean;
    is_platform_admin?: boolean;
  },
): Promise<UserRecord> {
  const checkFree = (): void => {
    if (findUserByUsername(ctx, input.username)) {
      throw conflict(`The username "${input.username}" is already taken.`);
    }
    if (findUserByEmail(ctx, input.email)) {
      throw conflict('An account with this e-mail address already exists.');
    }
    requireDistinctNames(ctx, input, null);
  };
  // Checked before the slow hash for a quick answer, and again with the insert: two
  // registrations at once both pass the first check, and only one passes the second.
  checkFree();
  const passwordHash = await hashPassword(input.password);
  const user: UserRecord = {
    id: ctx.store.newId(),
    username: input.username,
    display_name: input.display_name,
    email: input.email.toLowerCase(),
    avatar_url: null,
    status_text: null,
    is_platform_admin: input.is_platform_admin ?? false,
    verified: input.verified ?? false,
    password_hash: passwordHash,
    created_at: ctx.clock.iso(),
  };
  return ctx.store.transaction(() => {
    checkFree();
    return users(ctx).insert(user);
  });
}

/** Tells the user's other windows and everyone related that the profile changed. */
export function announceProfile(ctx: ServiceContext, user: UserRecord): PublicUser {
  const shown = publicUser(user);
  ctx.hub.emitToMany([user.id, ...ctx.hub.relatedUsers(user.id)], 'profile_updated', {
    user: shown,
  });
  return shown;
}

const username = () =>
  z
    .string()
    .trim()
    .min(1, 'must not be empty')
    .max(100, 'must be at most 100 characters long')
    .regex(/^[^\s]+$/, 'must not contain spaces');

const RegisterBody = z.object({
  username: username(),
  display_name: field.text(200),
  email: field.email(),
  password: field.password(),
  device_id: field.optionalText(200),
});
const VerifyBody = z.object({ email: field.email(), otp: field.otp() });
const ResendBody = z.object({
  email: field.email(),
  purpose: field.oneOf(['account_verification', 'password_recovery']),
});
const LoginBody = z
  .object({
    username: z.string().trim().optional(),
    identifier: z.string().trim().optional(),
    password: z.string().min(1, 'must not be empty'),
    device_id: field.optionalText(200),
  })
  .refine((body) => !!(body.username || body.identifier), {
    message: 'must be given (your username or e-mail address)',
    path: ['username'],
  });
const ForgotBody = z.object({ email: field.email() });
const ResetBody = z.object({
  email: field.email(),
  otp: field.otp(),
  new_password: field.password(),
});
const UpdateMeBody = z.object({
  display_name: field.text(200).optional(),
  avatar_url: field.clearableText(2000),
  status_text: field.clearableText(500),
});
const ChangeEmailBody = z.object({ new_email: field.email() });
const ConfirmEmailBody = z.object({ otp: field.otp() });

function requireAccount(ctx: ServiceContext, email: string): UserRecord {
  const user = findUserByEmail(ctx, email);
  if (!user) throw notFound('No account uses this e-mail address.');
  return user;
}

function authRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const open = { config: { public: true } };

  app.post('/auth/register', open, async (request, reply) => {
    const body = parseInput(RegisterBody, request.body);
    const user = await createUser(ctx, body);
    sendCode(ctx, user, 'account_verification');
    return reply.code(201).send({
      user_id: user.id,
      username: user.username,
      email: user.email,
      message: 'Account created. Enter the 6-digit code we e-mailed you to activate it.',
    });
  });

  app.post('/auth/verify-account', open, async (request) => {
    const body = parseInput(VerifyBody, request.body);
    const user = findUserByEmail(ctx, body.email);
    if (!user) throw badRequest(WRONG_CODE);
    if (user.verified) throw conflict('This account is already verified. You can sign in.');
    consumeCode(ctx, user, 'account_verification', body.otp);
    users(ctx).update(user.id, { verified: true });
    return { message: 'Your account is verified. You can now sign in.' };
  });

  app.post('/auth/resend-otp', open, async (request, reply) => {
    const body = parseInput(ResendBody, request.body);
    const user = requireAccount(ctx, body.email);
    if (body.purpose === 'account_verification' && user.verified) {
      throw conflict('This account is already verified. You can sign in.');
    }
    sendCode(ctx, user, body.purpose);
    return reply.code(204).send();
  });

  app.post('/auth/login', open, async (request) => {
    const body = parseInput(LoginBody, request.body);
    const name = (body.username || body.identifier) ?? '';
    const user = findUserByUsername(ctx, name) ?? findUserByEmail(ctx, name);
    // 400, not 401: the client treats every 401 as "session over" and would sign a user out
    // who only mistyped the password while confirming it (biometric enrolment).
    if (!user || !(await verifyPassword(body.password, user.password_hash))) {
      throw badRequest('Incorrect username or password.');
    }
    if (!user.verified) {
      throw new HttpError(403, 'Please verify your e-mail address before signing in.');
    }
    const issued = ctx.tokens.issue(user.id, body.device_id ?? null);
    return {
      token: issued.token,
      expires_at: issued.expires_at,
      user_id: user.id,
      username: user.username,
      display_name: user.display_name,
      user: publicUser(user),
    };
  });

  app.post('/auth/forgot-password', open, async (request, reply) => {
    const body = parseInput(ForgotBody, request.body);
    sendCode(ctx, requireAccount(ctx, body.email), 'password_recovery');
    return reply.code(204).send();
  });

  app.post('/auth/reset-password', open, async (request) => {
    const body = parseInput(ResetBody, request.body);
    const user = findUserByEmail(ctx, body.email);
    if (!user) throw badRequest(WRONG_CODE);
    consumeCode(ctx, user, 'password_recovery', body.otp);
    // The code proves the address, so an account never verified becomes verified too.
    users(ctx).update(user.id, {
      password_hash: await hashPassword(body.new_password),
      verified: true,
    });
    return { message: 'Your password has been reset. You can now sign in.' };
  });

  app.post('/auth/refresh', async (request) => {
    const user = currentUser(request);
    // The old token stays valid until it expires: cloned windows may still hold it.
    const issued = ctx.tokens.issue(user.id, null);
    return { token: issued.token, expires_at: issued.expires_at };
  });
}

function userRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get('/users/me', async (request) => publicUser(currentUser(request)));

  app.put('/users/me', async (request) => {
    const user = currentUser(request);
    const body = parseInput(UpdateMeBody, request.body);
    const patch: Partial<UserRecord> = {};
    if (body.display_name !== undefined) patch.display_name = body.display_name;
    if (body.avatar_url !== undefined) patch.avatar_url = body.avatar_url || null;
    if (body.status_text !== undefined) patch.status_text = body.status_text || null;
    const updated = users(ctx).update(user.id, patch);
    return announceProfile(ctx, updated);
  });

  app.post('/users/me/change-email', async (request, reply) => {
    const user = currentUser(request);
    const body = parseInput(ChangeEmailBody, request.body);
    if (sameText(body.new_email, user.email))
      throw badRequest('This is already your e-mail address.');
    if (findUserByEmail(ctx, body.new_email)) {
      throw conflict('Another account already uses this e-mail address.');
    }
    requireDistinctNames(ctx, { email: body.new_email }, user.id);
    sendCode(ctx, user, 'email_change', body.new_email);
    return reply.code(204).send();
  });

  app.post('/users/me/confirm-email', async (request) => {
    const user = currentUser(request);
    const body = parseInput(ConfirmEmailBody, request.body);
    const code = consumeCode(ctx, user, 'email_change', body.otp);
    const updated = ctx.store.transaction(() => {
      if (findUserByEmail(ctx, code.email)) {
        throw conflict('Another account already uses this e-mail address.');
      }
      requireDistinctNames(ctx, { email: code.email }, user.id);
      return users(ctx).update(user.id, { email: code.email });
    });
    return announceProfile(ctx, updated);
  });

  app.get('/users/search', async (request) => {
    const { q } = parseInput(z.object({ q: z.string().optional() }), request.query, 'query');
    const term = (q ?? '').trim().toLowerCase();
    if (!term) return [];
    return users(ctx)
      .find((user) =>
        [user.username, user.display_name, user.email].some((value) =>
          value.toLowerCase().includes(term),
        ),
      )
      .sort((a, b) => a.display_name.localeCompare(b.display_name))
      .slice(0, 25)
      .map(publicUser);
  });

  app.get<{ Params: { userId: string } }>('/users/:userId', async (request) =>
    publicUser(users(ctx).require(request.params.userId, 'No user has this id.')),
  );
}

export const accountsArea: Area = {
  name: 'accounts',
  routes: {
    api(app, ctx) {
      authRoutes(app, ctx);
      userRoutes(app, ctx);
    },
  },
};
