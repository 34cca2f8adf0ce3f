import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { startTestService, type TestService } from './helpers.ts';

// One demo service for every test: they only read, except for mail they deliver with a word of
// their own.

let service: TestService;
let acmeId: string;
let labsId: string;
const tokens: Record<'amina' | 'baraka' | 'admin', string> = { amina: '', baraka: '', admin: '' };

before(async () => {
  service = await startTestService();
  const seeded = await service.control('POST', '/control/seed', { fixture: 'demo' });
  acmeId = seeded.body.orgs['acme-logistics'].id;
  labsId = seeded.body.orgs['velmora-labs'].id;
  for (const name of Object.keys(tokens) as (keyof typeof tokens)[]) {
    tokens[name] = service.service.ctx.tokens.issue(seeded.body.users[name].id, 'test').token;
  }
});
after(() => service.close());

type Result = { collection: string; found: number; hits: { document: any; highlights: any[] }[] };

async function search(who: keyof typeof tokens, params: Record<string, string>) {
  const query = new URLSearchParams({ org_id: acmeId, ...params });
  return service.api<{ results: Result[]; rewritten?: { intent: string; keywords: string } }>(
    'GET',
    `/search/query?${query}`,
    { token: tokens[who] },
  );
}

const resultOf = (results: Result[], collection: string): Result => {
  const found = results.find((result) => result.collection === collection);
  assert.ok(found, `no "${collection}" result in ${JSON.stringify(results)}`);
  return found;
};

describe('search', () => {
  test('finds mail by a subject word and contacts by name, with marked snippets', async () => {
    const answer = await search('amina', { q: 'invoice' });
    assert.equal(answer.status, 200);
    assert.deepEqual(
      answer.body.results.map((result) => result.collection),
      ['emails', 'contacts', 'contracts'],
    );
    assert.equal(answer.body.rewritten, undefined);
    const emails = resultOf(answer.body.results, 'emails');
    const hit = emails.hits.find(
      (entry) => entry.document.subject === 'Invoice INV-2291 for October deliveries',
    );
    assert.ok(hit, JSON.stringify(emails.hits.map((entry) => entry.document.subject)));
    assert.ok(Number.isInteger(hit.document.received_at));
    const ageSeconds = Date.now() / 1000 - hit.document.received_at;
    assert.ok(ageSeconds > 0 && ageSeconds < 60 * 24 * 3600, 'seconds since the epoch');
    assert.ok(hit.document.thread_id);
    assert.ok(Array.isArray(hit.document.to_addresses));
    const subject = hit.highlights.find((entry) => entry.field === 'subject');
    assert.match(subject.snippet, /<mark>Invoice<\/mark> INV-2291/);

    const people = await search('amina', { q: 'grac', collections: 'contacts' });
    assert.deepEqual(
      people.body.results.map((result) => result.collection),
      ['contacts'],
    );
    const [grace] = resultOf(people.body.results, 'contacts').hits;
    assert.equal(grace?.document.display_name, 'Grace Mollel');
    assert.deepEqual(grace?.highlights[0], {
      field: 'display_name',
      snippet: '<mark>Grace</mark> Mollel',
    });
    assert.ok(Array.isArray(grace?.document.organizations));
    assert.equal(typeof grace?.document.is_matched, 'boolean');

    const newest = await search('amina', { q: 'invoice', sort_by: 'received_at:desc' });
    const times = resultOf(newest.body.results, 'emails').hits.map(
      (entry) => entry.document.received_at as number,
    );
    assert.deepEqual(
      times,
      [...times].sort((a, b) => b - a),
    );

    const paged = await search('amina', { q: 'invoice', per_page: '1', page: '2' });
    const pagedEmails = resultOf(paged.body.results, 'emails');
    assert.equal(pagedEmails.found, emails.found);
    assert.equal(pagedEmails.hits.length, 1);
  });

  test('each caller sees only the mailboxes and contacts they may read', async () => {
    // "gym" is only in amina's personal mailbox; contacts are amina's own.
    const mine = await search('amina', { q: 'gym membership' });
    assert.equal(resultOf(mine.body.results, 'emails').found, 1);
    const colleague = await search('baraka', { q: 'gym membership' });
    assert.equal(resultOf(colleague.body.results, 'emails').found, 0);
    assert.equal(
      resultOf((await search('baraka', { q: 'Grace' })).body.results, 'contacts').found,
      0,
    );

    const outsider = await search('admin', { q: 'invoice' });
    assert.equal(outsider.status, 403);
    const ownOrg = await search('admin', { q: 'invoice', org_id: labsId });
    assert.equal(ownOrg.status, 200);
    assert.equal(resultOf(ownOrg.body.results, 'emails').found, 0);
  });

  test('hostile or odd query text is searched as words, never run as syntax', async () => {
    const cases: [string, string][] = [
      ['a lone quote', '"'],
      ['an unclosed quote', '"invoice'],
      ['markup', '<script>alert(1)</script>'],
      ['operators', 'invoice OR NOT AND NEAR(a b)'],
      ['a star alone', '*'],
      ['a column filter', 'subject:invoice'],
      ['SQL', "'); DROP TABLE entries; --"],
      ['only punctuation', '!!! ??? ...'],
      ['ten thousand letters', 'x'.repeat(10_000)],
      ['ten thousand characters of words', 'invoice '.repeat(1250)],
    ];
    for (const [what, q] of cases) {
      const answer = await search('amina', { q });
      assert.equal(answer.status, 200, `${what}: ${JSON.stringify(answer.body)}`);
      assert.ok(Array.isArray(answer.body.results), what);
    }
    const operators = await search('amina', { q: 'invoice OR gym' });
    assert.equal(
      resultOf(operators.body.results, 'emails').found,
      0,
      '"OR" is a word to find, not an operator',
    );
    const repeated = await search('amina', { q: 'invoice '.repeat(1250) });
    assert.ok(resultOf(repeated.body.results, 'emails').found > 0, 'the first words are searched');
    const badParams: Record<string, string>[] = [
      { per_page: '0' },
      { per_page: '101' },
      { page: '0' },
      { org_id: '' },
    ];
    for (const params of badParams) {
      assert.equal((await search('amina', { q: 'invoice', ...params })).status, 400);
    }
  });

  test('new mail is found at once; its text comes back raw, with only the matches marked', async () => {
    const delivered = await service.control('POST', '/control/mail/deliver', {
      from: { email: 'ops@quarry.example', name: 'Quarry Ops' },
      subject: 'Gravel <b>zanzibarite</b> & "samples"',
      text: 'Send the <script>alert(1)</script> zanzibarite results.',
    });
    assert.equal(delivered.status, 201);
    const answer = await search('amina', { q: 'zanzibarite' });
    const [hit] = resultOf(answer.body.results, 'emails').hits;
    assert.equal(hit?.document.thread_id, delivered.body.thread.id);
    assert.deepEqual(
      hit?.highlights.map((entry: { field: string }) => entry.field),
      ['subject', 'body'],
    );
    assert.equal(hit?.highlights[0].snippet, 'Gravel <b><mark>zanzibarite</mark></b> & "samples"');
    assert.equal(
      hit?.highlights[1].snippet,
      'Send the <script>alert(1)</script> <mark>zanzibarite</mark> results.',
    );
  });

  test('a question is rewritten into keywords, and words match their other forms', async () => {
    const answer = await search('amina', { q: 'Show me the emails about invoices?' });
    assert.deepEqual(answer.body.rewritten, {
      intent: 'Find emails about invoices',
      keywords: 'invoices',
    });
    const plain = await search('amina', { q: 'invoice' });
    assert.equal(
      resultOf(answer.body.results, 'emails').found,
      resultOf(plain.body.results, 'emails').found,
    );
  });
});
