import { MyOrganizationsCard } from './MyOrganizationsCard';

/** The organisation part of the profile screen. */
export function ProfileOrganizations() {
  return (
    <div className="flex h-full flex-col gap-4 overflow-auto p-6">
      <h1 className="text-2xl font-semibold">My Profile</h1>
      <div className="max-w-2xl">
        <MyOrganizationsCard />
      </div>
    </div>
  );
}
