import { Mail, Phone } from 'lucide-react';
import { emailDate } from './dates';
import { firstOne, firstTwo, otherTitle, roleLine, senderLine, text, texts } from './hitText';
import type { SearchHit } from './searchApi';
import { Snippet } from './Snippet';

const firstSnippet = (hit: SearchHit): string | null => hit.highlights[0]?.snippet ?? null;

/** An e-mail: subject, attachment mark, date, sender, first recipients and the matched words. */
export function EmailHit({ hit, now }: { hit: SearchHit; now?: Date }) {
  const { document } = hit;
  const recipients = texts(document.to_addresses);
  const snippet = firstSnippet(hit);
  return (
    <>
      <div className="flex items-baseline gap-2">
        <p className="min-w-0 flex-1 truncate text-sm font-medium">
          {text(document.subject) || 'No Subject'}
          {document.has_attachments === true && (
            <span className="ml-1.5" aria-label="Has attachments">
              📎
            </span>
          )}
        </p>
        <span className="shrink-0 text-xs text-muted-foreground">
          {emailDate(document.received_at, now)}
        </span>
      </div>
      {senderLine(document) !== '' && (
        <p className="truncate text-xs text-muted-foreground">{`From: ${senderLine(document)}`}</p>
      )}
      {recipients.length > 0 && (
        <p className="truncate text-xs text-muted-foreground">{`To: ${firstTwo(recipients)}`}</p>
      )}
      {snippet !== null && <Snippet text={snippet} className="mt-1" />}
    </>
  );
}

/** A contact: name, "matched" tag, first group, role and ways to reach them. */
export function ContactHit({ hit }: { hit: SearchHit }) {
  const { document } = hit;
  const groups = texts(document.group_names);
  const role = roleLine(document);
  const phone = text(document.phone);
  const email = text(document.email);
  return (
    <>
      <div className="flex flex-wrap items-center gap-1.5">
        <p className="min-w-0 truncate text-sm font-medium">
          {text(document.display_name) || 'Unknown'}
        </p>
        {document.is_matched === true && (
          <span className="rounded-full bg-emerald-500/15 px-1.5 py-0.5 text-[10px] font-medium text-emerald-700 dark:text-emerald-300">
            matched
          </span>
        )}
        {groups.length > 0 && (
          <span className="rounded-full bg-primary/10 px-1.5 py-0.5 text-[10px] font-medium text-primary">
            {firstOne(groups)}
          </span>
        )}
      </div>
      {role !== '' && <p className="truncate text-xs text-muted-foreground">{role}</p>}
      {(phone !== '' || email !== '') && (
        <p className="flex flex-wrap gap-x-3 text-xs text-muted-foreground">
          {phone !== '' && (
            <span className="inline-flex items-center gap-1">
              <Phone aria-hidden="true" className="h-3 w-3" />
              {phone}
            </span>
          )}
          {email !== '' && (
            <span className="inline-flex min-w-0 items-center gap-1 truncate">
              <Mail aria-hidden="true" className="h-3 w-3 shrink-0" />
              {email}
            </span>
          )}
        </p>
      )}
    </>
  );
}

/** Any other record: its title, status and the matched words (else its description). */
export function OtherHit({ hit }: { hit: SearchHit }) {
  const { document } = hit;
  const status = text(document.status);
  const snippet = firstSnippet(hit);
  const description = text(document.description);
  return (
    <>
      <div className="flex items-center gap-2">
        <p className="min-w-0 truncate text-sm font-medium">{otherTitle(document)}</p>
        {status !== '' && (
          <span className="shrink-0 rounded-full bg-muted px-2 py-0.5 text-[10px] font-medium uppercase tracking-wide text-muted-foreground">
            {status}
          </span>
        )}
      </div>
      {snippet !== null ? (
        <Snippet text={snippet} />
      ) : (
        description !== '' && (
          <p className="line-clamp-2 text-xs text-muted-foreground">{description}</p>
        )
      )}
    </>
  );
}
