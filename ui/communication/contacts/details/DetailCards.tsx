import type { ReactNode } from 'react';
import type { ContactDetails } from '../types';

export function Card({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section
      aria-label={title}
      className="rounded-lg border bg-card p-4 text-card-foreground shadow-sm"
    >
      <h3 className="mb-3 text-xs font-semibold uppercase tracking-wide text-muted-foreground">
        {title}
      </h3>
      <div className="flex flex-col gap-2.5">{children}</div>
    </section>
  );
}

export function InfoLine({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="flex items-start justify-between gap-4 text-sm">
      <span className="shrink-0 text-muted-foreground">{label}</span>
      <span className="min-w-0 break-words text-right font-medium">{children}</span>
    </div>
  );
}

function PrimaryTag() {
  return (
    <span className="rounded-full bg-primary/10 px-1.5 py-0.5 text-[10px] font-semibold text-primary">
      Primary
    </span>
  );
}

/** PHONES, EMAILS and ORGANIZATIONS of loaded details; lists without entries are left out. */
export function DetailCards({ details }: { details: ContactDetails }) {
  const phones = (details.phones ?? []).filter((phone) => phone.phone_number);
  const emails = (details.emails ?? []).filter((email) => email.email_address);
  const organizations = (details.organizations ?? []).filter(
    (entry) => entry.organization || entry.job_title,
  );
  return (
    <>
      {phones.length > 0 ? (
        <Card title="PHONES">
          {phones.map((phone) => (
            <InfoLine key={phone.id} label={phone.label || 'Phone'}>
              <span className="inline-flex items-center gap-1.5">
                <a href={`tel:${phone.phone_number ?? ''}`} className="hover:underline">
                  {phone.phone_number}
                </a>
                {phone.is_primary === true ? <PrimaryTag /> : null}
              </span>
            </InfoLine>
          ))}
        </Card>
      ) : null}
      {emails.length > 0 ? (
        <Card title="EMAILS">
          {emails.map((email) => (
            <InfoLine key={email.id} label={email.label || 'Email'}>
              <span className="inline-flex items-center gap-1.5">
                <a href={`mailto:${email.email_address ?? ''}`} className="hover:underline">
                  {email.email_address}
                </a>
                {email.is_primary === true ? <PrimaryTag /> : null}
              </span>
            </InfoLine>
          ))}
        </Card>
      ) : null}
      {organizations.length > 0 ? (
        <Card title="ORGANIZATIONS">
          {organizations.map((entry) => (
            <div key={entry.id} className="text-sm">
              <p className="font-medium">{entry.organization}</p>
              {entry.job_title || entry.department ? (
                <p className="text-muted-foreground">
                  {entry.job_title}
                  {entry.department ? ` (${entry.department})` : ''}
                </p>
              ) : null}
            </div>
          ))}
        </Card>
      ) : null}
    </>
  );
}
